/*
 * Drives all posts through one libcurl multi handle on the thread that runs the frames. Send
 * prepares a transfer and adds it to the handle; Pump, at the start of each frame, moves the bytes
 * along, collects the results and then runs the callbacks. A transfer stays on the heap until its
 * callback has run, because libcurl holds pointers into it.
 */
#include "services/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace services {
namespace {

constexpr std::size_t kMaxAnswerBytes = std::size_t{64} << 20;
constexpr int kPollMilliseconds = 50;

CURLM* NewMulti() {
    // A static local, so libcurl's global start runs once, however many clients are made.
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = started == CURLE_OK ? curl_multi_init() : nullptr;
    if (multi == nullptr) {
        engine::Fail("libcurl could not start");
    }
    return multi;
}

std::size_t Collect(char* bytes, std::size_t, std::size_t count, void* target) {
    auto& answer = *static_cast<std::string*>(target);
    // Returning fewer bytes than were offered makes libcurl fail the transfer, so an answer beyond
    // 64 MiB counts as none.
    if (answer.size() + count > kMaxAnswerBytes) {
        return 0;
    }
    answer.append(bytes, count);
    return count;
}

}  // namespace

struct HttpClient::Transfer {
    Post post;
    Transport::Done done;
    std::string answer;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), curl_easy_cleanup};
    std::optional<CURLcode> result;

    // Called once a result is set. Any HTTP status counts as an answer, 404 or 500 included; only
    // a failed transfer gives nothing.
    std::optional<backend::Response> TakeResponse() {
        if (result != CURLE_OK) {
            engine::Log::Info("No answer from {}: {}", post.url, curl_easy_strerror(*result));
            return std::nullopt;
        }
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        return backend::Response{static_cast<int>(status), std::move(answer)};
    }
};

HttpClient::HttpClient(Pace pace)
    : pace_(pace), multi_(NewMulti(), [](void* multi) { curl_multi_cleanup(multi); }) {
    engine::World::FrameBegan().Add(this, [this] { Pump(); });
}

HttpClient::~HttpClient() {
    // Handles must leave the multi handle before either is cleaned up. Callbacks of unfinished
    // transfers never run.
    for (const auto& transfer : transfers_) {
        curl_multi_remove_handle(multi_.get(), transfer->easy.get());
    }
}

void HttpClient::Send(Post post, Transport::Done done) {
    auto transfer = std::make_unique<Transfer>(Transfer{std::move(post), std::move(done)});
    // Asking leave before sending a large body would cost every save a round trip.
    transfer->post.headers.emplace_back("Expect:");
    for (const std::string& header : transfer->post.headers) {
        // Appending returns the list's head, so ownership is released for the call and taken back
        // from its result.
        transfer->headers.reset(curl_slist_append(transfer->headers.release(), header.c_str()));
    }
    CURL* easy = transfer->easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, transfer->post.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers.get());
    // libcurl does not copy the body, which must stay unchanged in the transfer until the end.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->post.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->post.body.size()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer->post.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Otherwise a time-out would wait, on this thread, for a name lookup that hangs.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->answer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(multi_.get(), easy) != CURLM_OK) {
        // Pump treats this like any other finished transfer, so the callback still runs in a later
        // frame and never inside Send.
        transfer->result = CURLE_FAILED_INIT;
    }
    transfers_.push_back(std::move(transfer));
}

void HttpClient::Pump() {
    if (transfers_.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(multi_.get(), &running);
    // At this pace the frame is held until every transfer has ended, waiting up to 50 ms at a time
    // for activity; otherwise a single step is made.
    while (running > 0 && pace_ == Pace::NextFrame) {
        curl_multi_poll(multi_.get(), nullptr, 0, kPollMilliseconds, nullptr);
        curl_multi_perform(multi_.get(), &running);
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied before the handle is removed, since removal makes the message invalid.
        transfer->result = message->data.result;
        curl_multi_remove_handle(multi_.get(), transfer->easy.get());
    }

    // Taken out first, because a callback may send again.
    std::vector<std::unique_ptr<Transfer>> finished;
    // Unfinished transfers go back into the emptied list, to which a callback's Send can then add
    // without disturbing the loop over the finished ones.
    for (auto& transfer : std::exchange(transfers_, {})) {
        (transfer->result ? finished : transfers_).push_back(std::move(transfer));
    }
    for (const auto& transfer : finished) {
        engine::Guarded("an HTTP answer", [&] { transfer->done(transfer->TakeResponse()); });
    }
}

std::string EscapeUrl(std::string_view text) {
    // The escaped text is libcurl's own allocation and must be released with curl_free.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    return text.empty() || !escaped ? "" : escaped.get();
}

}  // namespace services
