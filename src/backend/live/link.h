#pragma once

#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

namespace backend::live {

class Rooms;

inline constexpr const char* kPath = "/v1/live";

// Takes over a connection whose request asks to upgrade to a WebSocket, for an account whose access token
// has been checked, and serves its frames to the rooms until either side ends it.
void Serve(boost::asio::ip::tcp::socket socket,
           boost::beast::http::request<boost::beast::http::string_body> request, Rooms& rooms,
           std::string account);

}  // namespace backend::live
