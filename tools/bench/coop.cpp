#include "bench/coop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/secrets.h"
#include "driver/spawn.h"

namespace bench {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using Tcp = asio::ip::tcp;

constexpr int kMessages = 400;
constexpr int kRooms = 200;
constexpr unsigned kHttp11 = 11;

std::string ReadFile(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

// The real server, on a throw-away database. Its players all come from this machine's one address, as many
// players behind one network would, so it lets that address make as many accounts as they need.
class ServerProcess {
public:
    explicit ServerProcess(const fs::path& folder) : log_(folder / "server.log") {
        std::vector<std::string> arguments{
            (fs::canonical("/proc/self/exe").parent_path() / "gladeward-server").string(),
            "--listen",
            "127.0.0.1:0",
            "--database",
            (folder / "server.sqlite").string(),
            "--sign-ups-per-hour",
            "100000"};
        const int failure = driver::SpawnLogged(arguments, log_, false, pid_);
        if (failure != 0) {
            throw std::runtime_error("cannot start " + arguments[0]);
        }
        for (const auto deadline = Clock::now() + std::chrono::seconds(60);;) {
            const std::string log = ReadFile(log_);
            if (log.find("listening") != std::string::npos) {
                port_ = log.substr(log.rfind(':') + 1, log.find('\n', log.rfind(':')) - log.rfind(':') - 1);
                break;
            }
            if (Clock::now() > deadline) {
                throw std::runtime_error("the server did not start: " + log);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~ServerProcess() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    const std::string& port() const { return port_; }

    // What it holds in memory now.
    double ResidentKb() const {
        std::istringstream status(ReadFile(fmt::format("/proc/{}/status", pid_)));
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:")) {
                return std::stod(line.substr(6));
            }
        }
        throw std::runtime_error("the server's memory cannot be read");
    }

private:
    fs::path log_;
    pid_t pid_ = 0;
    std::string port_;
};

std::string GuestToken(asio::io_context& io, const std::string& port) {
    Tcp::socket socket(io);
    asio::connect(socket, Tcp::resolver(io).resolve("127.0.0.1", port));
    http::request<http::string_body> request(http::verb::post, "/v1/account.guestSignIn", kHttp11);
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::content_type, "application/json");
    request.set("Idempotency-Key", backend::RandomHex(8));
    request.body() = Json{{"secret", backend::NewSecret()}}.dump();
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    if (response.result() != http::status::ok) {
        throw std::runtime_error("a guest could not sign in: " + response.body());
    }
    return Json::parse(response.body()).at("access_token").get<std::string>();
}

// One device's live link, used in lockstep.
class Link {
public:
    Link(asio::io_context& io, const std::string& port) : ws_(io) {
        const std::string token = GuestToken(io, port);
        asio::connect(ws_.next_layer(), Tcp::resolver(io).resolve("127.0.0.1", port));
        ws_.next_layer().set_option(Tcp::no_delay(true));
        ws_.set_option(websocket::stream_base::decorator([token](websocket::request_type& request) {
            request.set(http::field::authorization, "Bearer " + token);
        }));
        ws_.handshake("127.0.0.1:" + port, "/v1/live");
        ws_.text(true);
    }

    void Send(const Json& frame) { ws_.write(asio::buffer(frame.dump())); }
    // The next frame of that operation; others are passed over.
    Json Await(std::string_view op) {
        for (;;) {
            beast::flat_buffer buffer;
            ws_.read(buffer);
            Json frame = Json::parse(beast::buffers_to_string(buffer.data()));
            if (frame.value("op", "") == op) {
                return frame;
            }
        }
    }

private:
    websocket::stream<Tcp::socket> ws_;
};

double Percentile(std::vector<double> values, double share) {
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

void MeasureCoop() {
    const fs::path folder = fs::temp_directory_path() / ("gladeward bench coop " + backend::RandomHex(8));
    fs::create_directory(folder);
    try {
        asio::io_context io;
        std::vector<double> relay;
        double roomKb = 0;
        {
            const ServerProcess server(folder);
            Link first(io, server.port());
            Link second(io, server.port());
            first.Send({{"op", "match"}});
            first.Await("room");
            second.Send({{"op", "match"}});
            second.Await("room");
            // The size of a tower's level-up, the commonest message of a battle.
            const std::string message = R"({"t":602,"x":-2.5,"y":3.25,"lv":4})";
            for (int i = 0; i < kMessages + kMessages / 10; ++i) {
                const auto start = Clock::now();
                first.Send({{"op", "rpc"}, {"kind", 2}, {"json", message}});
                second.Await("rpc");
                if (i >= kMessages / 10) {  // the first few warm the caches
                    relay.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            }

            const double before = server.ResidentKb();
            std::vector<std::unique_ptr<Link>> waiting;
            for (int room = 0; room < kRooms; ++room) {
                auto& link = waiting.emplace_back(std::make_unique<Link>(io, server.port()));
                link->Send({{"op", "create"}, {"code", std::to_string(1000 + room)}});
                link->Await("room");
            }
            roomKb = (server.ResidentKb() - before) / kRooms;
        }
        fs::remove_all(folder);
        std::cout << fmt::format("coop_relay_ms {:.3g}\ncoop_relay_p99_ms {:.3g}\ncoop_room_kb {:.3g}\n",
                                 Percentile(relay, 0.5), Percentile(relay, 0.99), roomKb)
                  << std::flush;
    } catch (...) {
        fs::remove_all(folder);
        throw;
    }
}

}  // namespace bench
