#pragma once

#include <string>
#include <vector>

namespace veltrino::server::testing {

struct HttpResult {
    long status = 0;  // 0: no HTTP reply at all
    std::string contentType;
    std::string body;
    std::string location;  // where a redirect points
};

// A small blocking HTTP/1.1 client over one libcurl easy handle, so requests reuse the connection.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResult get(const std::string& url);
    HttpResult post(const std::string& url, const std::string& body,
                    const std::string& contentType = "application/x-amf");
    // Any method with a body (PUT, DELETE ...).
    HttpResult request(const std::string& method, const std::string& url, const std::string& body,
                       const std::string& contentType = "text/plain");

    // Sent with every request, e.g. "Authorization: Bearer TOKEN".
    std::vector<std::string> extraHeaders;

private:
    HttpResult perform(const std::string& url, const std::vector<std::string>& headers);
    void* easy_;
};

}  // namespace veltrino::server::testing
