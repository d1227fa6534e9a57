/*
 * Exercises account handling by sending calls by method name, with an optional session uid and
 * Facebook token, and checking the reply, the session it asks to have issued, and what is stored.
 * Refusals come in two shapes: an ordinary reply the player can read, such as "error" plus a text,
 * or a thrown Fault when proof or a session is missing. Accounts made early in a test are reused
 * by its later steps, so the order of the calls matters. Comparing snapshots before and after
 * shows that a refused call wrote nothing.
 */
#include "service_fixture.h"

namespace veltrino::server::testing {
namespace {

using AccountMethodsTest = ServiceTest;

// The refusals in the middle run against the account made at the top, and the last step repeats
// that first sign-up word for word.
TEST_F(AccountMethodsTest, EmailAccountsSignUpSignInAndRefuseClearly) {
    const auto created = call(std::nullopt, "createUserAccount", {"Alice", "alice@example.org", "pw1"});
    const auto alice = created.body[0].asInteger();
    EXPECT_GT(alice, 0);
    EXPECT_EQ(created.body[1], amf::Value("Alice"));
    EXPECT_EQ(created.issueSessionFor, alice);

    // The address differs from the stored one only in case and still finds the account. The
    // password gets no such leniency: "PW1" is refused in the table below.
    const auto login = call(std::nullopt, "loginWithEmailFunction", {"ALICE@example.org", "pw1"});
    EXPECT_EQ(login.body, amf::Value(amf::Array{alice, "Alice"}));
    EXPECT_EQ(login.issueSessionFor, alice);

    struct Refusal {
        const char* method;
        std::vector<amf::Value> args;
    };
    // The third row has alice's own username and address but another password, so it is no resent
    // sign-up and must fail. Wrong passwords for one account are counted, so further rows of that
    // kind for alice could lock her out before the resent sign-up at the end.
    const Refusal refusals[] = {
        {"createUserAccount", {"alice", "other@example.org", "pw"}},    // username taken, whatever its case
        {"createUserAccount", {"someone", "Alice@Example.org", "pw"}},  // e-mail taken
        {"createUserAccount", {"alice", "alice@example.org", "not-pw1"}},
        {"createUserAccount", {"", "x@example.org", "pw"}},
        {"createUserAccount", {"x", "x@example.org", nullptr}},
        {"loginWithEmailFunction", {"alice@example.org", "PW1"}},
        {"loginWithEmailFunction", {"nobody@example.org", "pw1"}},
        {"loginWithEmailFunction", {nullptr, nullptr}},
    };
    for (const auto& refusal : refusals) {
        // Taken anew for each row, so a row that does write something is reported under its own
        // check and does not spoil the ones after it.
        const auto before = snapshot();
        const auto result = call(std::nullopt, refusal.method, refusal.args);
        // These refusals are ordinary replies. If the service threw a Fault here instead, the call
        // would leave the loop and fail the test.
        EXPECT_EQ(result.body[0], amf::Value("error")) << refusal.method;
        EXPECT_TRUE(result.body[1].isString() && !result.body[1].asString().empty());
        EXPECT_FALSE(result.issueSessionFor);
        EXPECT_EQ(snapshot(), before);
    }
    // The same sign-up resent after a lost reply signs in instead of failing.
    const auto resent = call(std::nullopt, "createUserAccount", {"Alice", "alice@example.org", "pw1"});
    EXPECT_EQ(resent.body, created.body);
    EXPECT_EQ(resent.issueSessionFor, alice);
}

TEST_F(AccountMethodsTest, PasswordsAreStoredOnlyAsHashes) {
    const auto alice = signUp("alice");
    store->transact([&](StoreTransaction& tx) {
        const auto account = tx.accountByUid(alice);
        EXPECT_EQ(account->passwordHash.find("secret"), std::string::npos);
        // rfind with position 0 can match only at the very start, so a result of 0 means the
        // stored text begins with the Argon2id marker.
        EXPECT_EQ(account->passwordHash.rfind("$argon2id$", 0), 0U);
    });
}

TEST_F(AccountMethodsTest, FacebookSignInTrustsOnlyAProvenFacebookId) {
    // Registers which Facebook id a token proves: "good" stands for fb-1, the id claimed in args.
    identity.addToken("good", "fb-1");
    const std::vector<amf::Value> args = {"f@example.org",        "fbuser", "fb-1", "Frank F", "Frank", "pic",
                                          amf::Array{"android-1"}};
    identity.addToken("good-but-other", "fb-2");
    // No token, a token nobody registered, and a genuine token that proves fb-2 while the
    // arguments claim fb-1. The last one shows that a valid token is not enough: it has to belong
    // to the claimed id.
    for (const char* token : {"", "unknown", "good-but-other"}) {
        EXPECT_THROW(call(std::nullopt, "createOrUpdateUserAccount", args, token), Fault) << token;
    }
    EXPECT_TRUE(snapshot().accounts.empty());

    const auto first = call(std::nullopt, "createOrUpdateUserAccount", args, "good");
    const auto frank = first.body[0].asInteger();
    EXPECT_EQ(first.body[1], amf::Value("fbuser"));
    EXPECT_EQ(first.issueSessionFor, frank);

    // Signing in again finds the same account; a username set in the settings stays.
    call(frank, "updateUsername", {frank, "Franky"});
    // The first sign-in sent one push list, the Android one. This one sends null in that place and
    // an iOS list after it, and null leaves the stored Android ids as they were.
    const auto again =
        call(std::nullopt, "createOrUpdateUserAccount",
             {"f@example.org", "fbuser", "fb-1", "Frank New", "Frank", "pic", nullptr, amf::Array{"ios-1"}},
             "good");
    EXPECT_EQ(again.body, amf::Value(amf::Array{frank, "Franky"}));
    store->transact([&](StoreTransaction& tx) {
        const auto account = tx.accountByUid(frank);
        // The display name follows what Facebook sign-in sends, unlike the username, which stayed
        // "Franky" although "fbuser" was sent again.
        EXPECT_EQ(account->name, "Frank New");
        EXPECT_EQ(account->androidPushIds, std::vector<std::string>{"android-1"});
        EXPECT_EQ(account->iosPushIds, std::vector<std::string>{"ios-1"});
    });

    // A tried username someone else holds is simply not given.
    identity.addToken("g", "fb-3");
    // "franky" differs from the first account's "Franky" only in case, so it counts as taken. The
    // sign-in itself still succeeds, with an empty username in the reply.
    const auto other =
        call(std::nullopt, "createOrUpdateUserAccount", {"", "franky", "fb-3", "", "", ""}, "g");
    EXPECT_EQ(other.body[1], amf::Value(""));
}

TEST_F(AccountMethodsTest, DemoAccountsSignInOnlyInExhibitionMode) {
    const std::vector<amf::Value> demo = {
        "exhibitionDemo2@demo.example", "exhibitionDemo2", "demo2", "", "", ""};
    // No token is passed, so outside exhibition mode a demo id is refused like any other unproven
    // Facebook id.
    EXPECT_THROW(call(std::nullopt, "createOrUpdateUserAccount", demo), Fault);

    // The same call without a token succeeds after this reopening, so the new settings alone make
    // the difference.
    reopen(ServiceSettings{2, 2, true});
    // demo2 signs in first and still gets uid 2, and demo1 gets uid 1 afterwards: the uids belong
    // to the demo ids and do not depend on who comes first.
    EXPECT_EQ(call(std::nullopt, "createOrUpdateUserAccount", demo).body,
              amf::Value(amf::Array{2, "exhibitionDemo2"}));
    EXPECT_EQ(call(std::nullopt, "createOrUpdateUserAccount",
                   {"exhibitionDemo1@demo.example", "exhibitionDemo1", "demo1", "", "", ""})
                  .body[0],
              amf::Value(1));
    EXPECT_THROW(call(std::nullopt, "createOrUpdateUserAccount", {"", "", "demo3", "", "", ""}), Fault);
    // The two demo accounts play each other by username.
    const auto game = call(2, "createNewGame2",
                           {2, "exhibitionDemo2", "demo2", "", "", "", 3, 1, "exhibitionDemo1", "", "", "",
                            "", 3, 1, 1, beats(1), false});
    EXPECT_EQ(game.body[1], amf::Value(true));
}

TEST_F(AccountMethodsTest, WrongPasswordsAreLimitedPerAccountBeforeAnyPasswordIsChecked) {
    const auto alice = signUp("alice");
    const std::vector<amf::Value> right{"alice@example.org", "secret"};
    // Four wrong guesses are each answered with the plain message. The limit shows from the fifth
    // attempt on, which is why the right password is tried only after this loop.
    for (int i = 0; i < 4; ++i) {
        const auto wrong = call(std::nullopt, "loginWithEmailFunction", {"alice@example.org", "guess"}).body;
        EXPECT_EQ(wrong[1], amf::Value("Wrong e-mail address or password.")) << i;
    }
    const auto refused = call(std::nullopt, "loginWithEmailFunction", right);
    EXPECT_FALSE(refused.issueSessionFor) << "even the right password waits its turn";
    EXPECT_TRUE(refused.body[1].asString().starts_with("Too many wrong passwords. Try again in"))
        << refused.body[1].asString();
    // A retry of the sign-up is a password check too.
    const auto retried = call(std::nullopt, "createUserAccount", {"alice", "alice@example.org", "secret"});
    EXPECT_FALSE(retried.issueSessionFor);
    EXPECT_NE(call(alice, "checkIn", {alice}).body.size(), 0U) << "a signed-in device plays on";
    // No account has this address, yet the text is the same as for a wrong password, so the reply
    // does not tell the two cases apart.
    EXPECT_EQ(call(std::nullopt, "loginWithEmailFunction", {"bob@example.org", "guess"}).body[1],
              amf::Value("Wrong e-mail address or password."))
        << "another account is not held up";
}

TEST_F(AccountMethodsTest, AnotherAccountSigningInOnADeviceTakesItsPushIdsAndLogOutReleasesThem) {
    const auto pushIds = [](const char* android, const char* ios) {
        return std::vector<amf::Value>{amf::Array{android}, amf::Array{ios}};
    };
    // Takes the first list by value, so the push ids are appended to a copy. The same account
    // arguments can thus be combined with the device's lists for sign-up and sign-in alike.
    auto args = [](std::vector<amf::Value> first, const std::vector<amf::Value>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    const auto ann = call(std::nullopt, "createUserAccount",
                          args({"ann", "ann@example.org", "pw"}, pushIds("device-a", "device-i")))
                         .body[0]
                         .asInteger();
    // Reads the stored account anew at every use and copies it out of the transaction, so a later
    // call cannot change a result already taken.
    const auto keptByAnn = [&] {
        const auto account =
            inReadTransaction(*store, [&](StoreTransaction& tx) { return *tx.accountByUid(ann); });
        return std::pair(account.androidPushIds, account.iosPushIds);
    };
    ASSERT_EQ(keptByAnn().first, std::vector<std::string>{"device-a"});

    // Bob signs up on Ann's device: the device's notes are Bob's from now on.
    const auto bob = call(ann, "createUserAccount",
                          args({"bob", "bob@example.org", "pw"}, pushIds("device-a", "device-i")))
                         .body[0]
                         .asInteger();
    // Both lists have to be empty: moving the Android id alone would leave Ann's iOS notes
    // arriving on a device that Bob now uses.
    EXPECT_EQ(keptByAnn(), std::pair(std::vector<std::string>{}, std::vector<std::string>{}));
    // Ann signs in on it again, then signs out: her account keeps no push id of the device.
    call(bob, "loginWithEmailFunction", args({"ann@example.org", "pw"}, pushIds("device-a", "device-i")));
    EXPECT_EQ(keptByAnn().first, std::vector<std::string>{"device-a"});
    // No uid is sent. The account that loses the push ids is the one whose session makes the call.
    const auto out = call(ann, "logOut", pushIds("device-a", "device-i"));
    EXPECT_TRUE(out.endsSession);
    EXPECT_EQ(keptByAnn(), std::pair(std::vector<std::string>{}, std::vector<std::string>{}));
    EXPECT_TRUE(call(std::nullopt, "logOut", {}).endsSession) << "nothing to end, and no fault";
}

TEST_F(AccountMethodsTest, UsernamesAreUniqueAndLookedUpBySignedInPlayersOnly) {
    const auto alice = signUp("alice");
    const auto bob = facebookSignIn("fb-9");
    // A refused username is answered with an empty text, not a Fault. Here it is taken except for
    // its case, and in the next line it is empty.
    EXPECT_EQ(call(bob, "updateUsername", {bob, "ALICE"}).body, amf::Value(""));
    EXPECT_EQ(call(bob, "updateUsername", {bob, ""}).body, amf::Value(""));
    EXPECT_EQ(call(bob, "updateUsername", {bob, "Bobby"}).body, amf::Value("Bobby"));
    EXPECT_EQ(call(alice, "updateUsername", {alice, "Alice"}).body,
              amf::Value("Alice"));  // own name, new case

    EXPECT_THROW(call(std::nullopt, "getUserInfoByUsername", {"bobby"}), Fault);
    const auto found = call(alice, "getUserInfoByUsername", {"bobby"}).body;
    ASSERT_EQ(found.size(), 1U);
    // The whole record is compared, so adding a field to what other players may see, such as the
    // e-mail address, makes this fail.
    EXPECT_EQ(found[0], amf::Value(amf::Object{{"uid", bob},
                                               {"username", "Bobby"},
                                               {"fbid", "fb-9"},
                                               {"name", "Name fb-9"},
                                               {"firstname", "First"},
                                               {"icon", "https://graph.example/fb-9"}}));
    // An unknown, empty or null username finds nobody, which gives an empty list and no Fault.
    for (const amf::Value& nobody : {amf::Value("carol"), amf::Value(""), amf::Value(nullptr)}) {
        EXPECT_EQ(call(alice, "getUserInfoByUsername", {nobody}).body, amf::Value(amf::Array{}));
    }
}

TEST_F(AccountMethodsTest, FacebookIdentityIsAttachedOnlyWithProofAndOnlyOnce) {
    const auto alice = signUp("alice");
    facebookSignIn("fb-carol");
    identity.addToken("alice-fb", "fb-alice");
    const std::vector<amf::Value> attach = {alice, "fb-alice", "Alice A", "Alice", "pic"};
    // A token that does not prove the id raises a Fault, while a proven id that another account
    // already holds is answered with false further down.
    EXPECT_THROW(call(alice, "updateFacebookInfo", attach, "wrong"), Fault);
    EXPECT_EQ(call(alice, "updateFacebookInfo", attach, "alice-fb").body, amf::Value(true));
    EXPECT_EQ(call(alice, "getUserInfoByUsername", {"alice"}).body[0]["fbid"], amf::Value("fb-alice"));

    // Carol's Facebook id stays carol's.
    identity.addToken("carol-token", "fb-carol");
    // The token does prove fb-carol, so the refusal can come only from the id already being in
    // use. The snapshot shows that neither account was touched.
    const auto before = snapshot();
    EXPECT_EQ(call(alice, "updateFacebookInfo", {alice, "fb-carol", "", "", ""}, "carol-token").body,
              amf::Value(false));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AccountMethodsTest, CoinSpecialIsOfferedOnceAndTheRegenDateIsKeptVerbatim) {
    const auto alice = signUp("alice");
    const auto row = [](int value) { return amf::Value(amf::Array{amf::Array{value}}); };
    // Asking also marks the offer as seen: the first call answers 0, and from then on the answer
    // is 1.
    EXPECT_EQ(call(alice, "checkSawCoinSpecial", {alice}).body, row(0));
    EXPECT_EQ(call(alice, "checkSawCoinSpecial", {alice}).body, row(1));

    // The date is kept as plain text. An odd time zone, text that is no date and an empty text
    // must all come back letter for letter, so parsing or reformatting it would fail here.
    for (const char* date : {"Sun Dec 1 00:00:00 GMT+1345 2013", "any text at all", ""}) {
        EXPECT_TRUE(amf::truthy(call(alice, "submitCoinRegenStartDate", {alice, date, 4}).body));
        EXPECT_EQ(call(alice, "checkIn", {alice}).body[1][0]["coinRegenStartDate"], amf::Value(date));
    }
    // Null is a value of its own and comes back as null, not as the empty text checked just
    // before.
    call(alice, "submitCoinRegenStartDate", {alice, nullptr, 0});
    EXPECT_EQ(call(alice, "checkIn", {alice}).body[1][0]["coinRegenStartDate"], amf::Value(nullptr));
}

}  // namespace
}  // namespace veltrino::server::testing
