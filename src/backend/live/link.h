#pragma once

#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

namespace backend::live {

class Rooms;
struct Caller;

inline constexpr const char* kPath = "/v1/live";

// Takes over a connection whose request asks to upgrade to a WebSocket, for a caller whose access token has
// been checked, and serves its frames to the rooms until either side ends it. Without an address of the
// caller's, the connection's is taken.
void Serve(boost::asio::ip::tcp::socket socket,
           boost::beast::http::request<boost::beast::http::string_body> request, Rooms& rooms, Caller caller);

// The address that the limits of addresses count: an IPv4 address as it is, and of an IPv6 one the first 64
// bits, which one household or network is given as a whole.
std::string AddressKey(const boost::asio::ip::address& address);
// The same of an address's text; a text that is no address stands for itself.
std::string AddressKey(const std::string& address);

}  // namespace backend::live
