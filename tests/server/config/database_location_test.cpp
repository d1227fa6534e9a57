/*
 * Checks how a database location is parsed and how a connection is described for the log. A
 * location is either sqlite: with a path or a PostgreSQL URI without a password, and the result
 * carries it in the matching field. A refusal is a std::invalid_argument that gives a reason
 * without repeating the secret.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/config/DatabaseLocation.h"
#include "server/store/postgres/ConnectionText.h"

namespace veltrino::server {
namespace {

TEST(DatabaseLocationTest, TakesAFileOrAPasswordFreePostgresUri) {
    EXPECT_EQ(parseDatabaseLocation("sqlite:/var/lib/v.sqlite").sqlitePath, "/var/lib/v.sqlite");
    EXPECT_TRUE(parseDatabaseLocation("sqlite:/var/lib/v.sqlite").postgres.empty());
    for (const char* uri : {"postgresql://veltrino@db.internal:5433/veltrino?sslmode=require",
                            "postgres:///veltrino?host=/run/postgresql", "postgresql://"}) {
        // The URI must come back unchanged, query included, and a bare scheme is enough.
        EXPECT_EQ(parseDatabaseLocation(uri).postgres, uri);
    }
}

TEST(DatabaseLocationTest, RefusesOtherFormsAndPasswordsWithoutRepeatingThem) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // In the third case the secret stands as a parameter's name, so the message may not quote
    // unknown names either.
    for (const Case& bad : {
             Case{"postgresql://veltrino:s3cret@db/veltrino", "PGPASSWORD"},
             Case{"postgresql://db/veltrino?password=s3cret", "PGPASSWORD"},
             Case{"postgresql://db/veltrino?s3cret=1", "cannot be read"},
             Case{"sqlite:", "sqlite:PATH"},
             Case{"mysql://db/veltrino", "sqlite:PATH"},
         }) {
        try {
            parseDatabaseLocation(bad.text);
            ADD_FAILURE() << bad.text << " was taken";
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(bad.reason), std::string::npos) << message;
            EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
        }
    }
}

TEST(DatabaseLocationTest, TheLoggedFormOfAConnectionNamesNoSecret) {
    const std::string logged = describeConnection("postgresql://veltrino@db:5433/games?sslmode=require");
    // The sslmode parameter is left out of the logged form.
    EXPECT_EQ(logged, "postgresql user=veltrino dbname=games host=db port=5433");
}

}  // namespace
}  // namespace veltrino::server
