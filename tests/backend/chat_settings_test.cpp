// The chat links' limits are settings of the server: lowered, each holds against a real server process.

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/raw_link.h"
#include "backend/server_process.h"

namespace backend::test {
namespace {

constexpr const char* kChannel = "CH04";

class ChatSettings : public testing::Test {
protected:
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    void Start(std::vector<std::string> arguments) {
        std::filesystem::create_directories(folder_);
        arguments.insert(arguments.begin(),
                         {"--listen", "127.0.0.1:0", "--database", (folder_ / "db").string()});
        server_.emplace(folder_ / "log", arguments);
        port_ = server_->AwaitPort();
    }

    // A chat link that heard its subscription answered, or nothing when the server turned it away.
    std::unique_ptr<RawLink> Subscribed(const std::string& token) const {
        std::unique_ptr<RawLink> link;
        try {
            link = std::make_unique<RawLink>(port_, token, "127.0.0.1", 0, "", "/v1/chat");
        } catch (const beast::system_error&) {
            return nullptr;
        }
        link->Send({{"op", "subscribe"}, {"channel", kChannel}});
        return link->NextOf("subscribed") ? std::move(link) : nullptr;
    }

    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("gladeward chat settings " + RandomHex(8));
    std::optional<ServerProcess> server_;
    int port_ = 0;
};

TEST_F(ChatSettings, LoweredLimitsOfTheChatLinksHold) {
    Start({"--chat-links-per-account", "1", "--chat-links", "2", "--chat-frame-bytes", "128"});
    const std::string ann = NewGuest(port_);
    const std::string bob = NewGuest(port_);
    const std::string cid = NewGuest(port_);

    auto first = Subscribed(ann);
    ASSERT_TRUE(first);
    EXPECT_FALSE(Subscribed(ann)) << "a second link of one account";
    auto other = Subscribed(bob);
    ASSERT_TRUE(other);
    EXPECT_FALSE(Subscribed(cid)) << "a third link in all";

    // A frame a little over the setting ends its link, and its place goes to the next.
    first->Send({{"op", "subscribe"}, {"channel", std::string(120, 'x')}});
    EXPECT_TRUE(first->Ends());
    EXPECT_TRUE(Subscribed(cid));
}

}  // namespace
}  // namespace backend::test
