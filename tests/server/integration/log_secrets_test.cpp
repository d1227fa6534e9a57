/*
 * Runs the real server once per log format, passes passwords, tokens and purchase data through it,
 * and then searches its log for each of them. The shell wrapper sends standard error to a file in
 * a temporary folder. Secrets are collected in one list as they are handed in or handed out, and
 * the log is read after the server has stopped, so that what it writes while stopping is searched
 * too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/TempFolder.h"
#include "tests/support/live/GatewayClient.h"
#include "tests/support/live/HttpClient.h"
#include "tests/support/live/ServerProcess.h"

namespace veltrino::server::testing {
namespace {

using nlohmann::json;

// The real service with its log (standard error) going to a file, through a one-line wrapper.
std::filesystem::path loggingWrapper(const support::TempFolder& folder) {
    // With exec the server takes over the shell's process, so a signal sent to the started process
    // reaches the server and not a shell in front of it. The arguments are passed on unchanged,
    // and the log is appended to.
    auto script = folder.write("serve.sh", "#!/bin/sh\nexec '" + serverBinary().string() + "' \"$@\" 2>>'" +
                                               (folder / "service.log").string() + "'\n");
    // The file needs the execute bit before it can be started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// Every secret the service is handed, some in calls it refuses, then the whole log read for them.
TEST(LogSecrets, NoPasswordTokenOrReceiptReachesTheLogInEitherFormat) {
    for (const char* format : {"text", "json"}) {
        SCOPED_TRACE(format);
        // A new folder for each format, so the second run starts with an empty log and a new
        // database.
        support::TempFolder folder;
        // In order: the right password, a wrong one, and a made-up session token. The later code
        // refers to them by index.
        std::vector<std::string> secrets{"pw-Secret-4711", "pw-Wrong-0815", std::string(64, 'f')};
        {
            ServerProcess service(loggingWrapper(folder),
                                  {"--db", sqliteIn(folder.path()), "--log-format", format,
                                   "--billing-sandbox-key", (folder / "sandbox.key").string()});
            GatewayClient device(service.baseUrl());
            device.result("createUserAccount", {"alice", "alice@example.com", secrets[0]});
            device.result("loginWithEmailFunction", {"alice@example.com", secrets[1]});
            device.result("loginWithEmailFunction", {"alice@example.com", secrets[0]});
            // Has to stop the test on failure, because the session is dereferenced on the next
            // line.
            ASSERT_TRUE(device.session);
            secrets.push_back(*device.session);

            HttpClient forged;
            forged.extraHeaders.push_back("Authorization: Bearer " + secrets[2]);
            // The made-up token must be refused, which takes the request down the path where a
            // server might log what it rejected.
            EXPECT_EQ(forged.get(service.baseUrl() + "/wallet/balance").status, 401);
            HttpClient wallet;
            wallet.extraHeaders.push_back("Authorization: Bearer " + *device.session);
            const json bought = json::parse(wallet
                                                .post(service.baseUrl() + "/sandbox-store/purchase",
                                                      R"({"productId":"600_coin_pack"})", "application/json")
                                                .body);
            // These three bring the list to seven entries: three fixed ones, the session token and
            // the purchase fields.
            for (const char* field : {"receipt", "signature", "purchaseToken"})
                secrets.push_back(bought[field]);
            // The genuine signature stays inside the altered one, so a log line quoting the
            // refused signature would still be found by the search for the genuine one.
            const json tampered{{"receipt", bought["receipt"]},
                                {"signature", "AAAA" + bought["signature"].get<std::string>()}};
            EXPECT_EQ(wallet.post(service.baseUrl() + "/wallet/purchase", tampered.dump(), "application/json")
                          .status,
                      403);
            // Sent after the refused purchase, so the same receipt goes through both the failing
            // and the succeeding path.
            const json genuine{{"receipt", bought["receipt"]}, {"signature", bought["signature"]}};
            EXPECT_EQ(wallet.post(service.baseUrl() + "/wallet/purchase", genuine.dump(), "application/json")
                          .status,
                      200);
            EXPECT_EQ(service.stop(), 0);
        }
        std::ifstream in(folder / "service.log");
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty or missing log would pass the search below without proving anything, so a line
        // known to be written is required first.
        ASSERT_NE(log.find("database "), std::string::npos) << "the log was written: " << log;
        for (const std::string& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace veltrino::server::testing
