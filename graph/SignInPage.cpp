/*
 * Builds the sign-in form as one HTML string from the request's fields and an optional problem
 * text. The form posts back the four request values in hidden inputs, so the handler of the post
 * gets them again without the server keeping anything between the two requests. Request values and
 * the problem text pass through htmlEscape before they enter the page.
 */
#include "graph/SignInPage.h"

namespace veltrino::graph {
namespace {

// A field the request lacks is sent as an empty value, so the form has the same inputs for any
// request. The name is not escaped: pass literals, as the loop below does.
std::string hidden(const Fields& request, const std::string& name) {
    const auto it = request.find(name);
    const std::string value = it == request.end() ? "" : it->second;
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + htmlEscape(value) + "\">";
}

}  // namespace

std::string signInPageHtml(const Fields& request, const std::string& problem) {
    std::string page =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title>"
        "<style>body{font-family:sans-serif;background:#e9ebee;margin:0}"
        ".box{max-width:360px;margin:60px auto;background:#fff;padding:24px;border-radius:8px}"
        "h1{font-size:20px;color:#3b5998}input[type=text],input[type=password]{width:100%;padding:8px;"
        "margin:6px 0 12px;box-sizing:border-box}button{padding:8px 16px;margin-right:8px}"
        ".problem{color:#b00020}</style></head><body><div class=\"box\">"
        "<h1>Sign in to continue to Veltrino</h1>"
        "<p>Veltrino will receive your name, profile picture, friend list and e-mail address.</p>";
    if (!problem.empty()) page += "<p class=\"problem\">" + htmlEscape(problem) + "</p>";
    page += "<form method=\"post\" action=\"/dialog/oauth\">";
    for (const char* name : {"client_id", "redirect_uri", "state", "scope"}) page += hidden(request, name);
    // A browser sends the value of the pressed button only, which is how the two choices differ.
    // Enter in a text field acts as the first submit button, so "login" has to stand before
    // "cancel".
    page +=
        "<label>E-mail or username<input type=\"text\" name=\"login\" autofocus></label>"
        "<label>Password<input type=\"password\" name=\"password\"></label>"
        "<button type=\"submit\" name=\"decision\" value=\"login\">Sign in</button>"
        "<button type=\"submit\" name=\"decision\" value=\"cancel\">Cancel</button>"
        "</form></div></body></html>";
    return page;
}

}  // namespace veltrino::graph
