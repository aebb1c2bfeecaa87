// The band database on a PostgreSQL server: its schema mirrors the file's table for table and
// column for column, refuses the same values with the same messages, and deletes what belongs
// to a deleted event; the connection says in German what went wrong and never shows a password.
#include "data/ServerSchema.h"
#include "data/CDaoException.h"
#include "data/PgConnection.h"
#include "data/Schema.h"
#include "data/ServerAccess.h"
#include "support/PgTestServer.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <poll.h>
#include <string>

namespace {

class ServerSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(database.uri().isEmpty());
        connection = std::make_unique<PgConnection>(database.uri().toStdString());
        for (const std::string& statement : ServerSchema::createStatements())
            connection->execute(statement);
    }

    // The error a statement is refused with.
    CDaoException refusal(const std::string& sql,
                          const std::vector<std::optional<std::string>>& parameters = {}) {
        try {
            connection->query(sql, parameters);
        } catch (const CDaoException& error) {
            return error;
        }
        ADD_FAILURE() << "not refused: " << sql;
        return CDaoException(0, QString());
    }

    long long count(const std::string& sql) {
        const PgResult result = connection->query(sql);
        return std::stoll(std::string(result.text(0, 0)));
    }

    PgTestDatabase database;
    std::unique_ptr<PgConnection> connection;
};

TEST_F(ServerSchemaTest, EveryTableAndQueryHasTheFilesColumnsInBindingOrder) {
    const std::string sql = R"(SELECT column_name FROM information_schema.columns
        WHERE table_schema = 'public' AND table_name = $1 AND column_name <> 'rowid'
        ORDER BY ordinal_position)";
    std::vector<const SourceDef*> sources = Schema::tables();
    sources.insert(sources.end(), Schema::views().begin(), Schema::views().end());
    for (const SourceDef* source : sources) {
        const PgResult columns = connection->query(sql, {std::string(source->name())});
        ASSERT_EQ(columns.rowCount(), source->columnCount()) << source->name();
        for (int i = 0; i < source->columnCount(); ++i)
            EXPECT_EQ(columns.text(i, 0), source->column(i).name) << source->name();
    }
    const PgResult version =
        connection->query(R"(SELECT "Anwendung", "Version" FROM "X_Vorlanto")");
    ASSERT_EQ(version.rowCount(), 1);
    EXPECT_EQ(version.text(0, 0), std::to_string(Schema::kApplicationId));
    EXPECT_EQ(version.text(0, 1), std::to_string(Schema::kVersion));
}

TEST_F(ServerSchemaTest, RefusedValuesAreReportedAsTheFileReportsThem) {
    CDaoException error =
        refusal(R"(INSERT INTO "T_Event_Status" ("EventID", "Stat_Plan_PA") VALUES (1, 256))");
    EXPECT_EQ(error.code(), CDaoException::NumericOverflow);
    EXPECT_EQ(error.description(), QStringLiteral("Die Zahl im Feld \"Stat_Plan_PA\" liegt "
                                                  "außerhalb des zulässigen Bereichs (erlaubt: "
                                                  "0 bis 255)."));

    error = refusal(R"(INSERT INTO "T_Event" ("Status") VALUES (40000))");
    EXPECT_EQ(error.code(), CDaoException::NumericOverflow);
    EXPECT_TRUE(error.description().contains(QStringLiteral("-32768 bis 32767")));

    error = refusal(R"(INSERT INTO "T_Event" ("EOrt") VALUES ($1))", {std::string(256, 'x')});
    EXPECT_EQ(error.code(), CDaoException::FieldTooSmall);
    EXPECT_TRUE(error.description().contains(QStringLiteral("\"EOrt\"")));
    // 255 characters fit, counted as characters, not bytes.
    connection->query(R"(INSERT INTO "T_Event" ("EOrt") VALUES ($1))",
                      {QString(255, QChar(0x00FC)).toStdString()});

    error = refusal(R"(INSERT INTO "T_Event" ("EfMWST") VALUES (1))");
    EXPECT_EQ(error.code(), CDaoException::ConversionError);
    EXPECT_TRUE(error.description().contains(QStringLiteral("nur Ja oder Nein")));

    error = refusal(R"(INSERT INTO "T_Event_Finanzen" ("EventID", "Verwendung") VALUES (1, NULL))");
    EXPECT_EQ(error.code(), CDaoException::Required);
    EXPECT_TRUE(error.description().contains(QStringLiteral("\"Verwendung\"")));
}

TEST_F(ServerSchemaTest, UniqueKeysRefuseASecondRowWithCode3022) {
    connection->execute(
        R"(INSERT INTO "T_Event_Transport" ("EventID", "VerleiherID", "KfzID") VALUES (1, 2, 3))");
    CDaoException error = refusal(
        R"(INSERT INTO "T_Event_Transport" ("EventID", "VerleiherID", "KfzID") VALUES (1, 2, 3))");
    EXPECT_EQ(error.code(), CDaoException::DuplicateKey);
    EXPECT_TRUE(error.isDuplicateKey());
    EXPECT_TRUE(error.description().contains(QStringLiteral("EventID, VerleiherID, KfzID")))
        << error.description().toStdString();

    // Article groups are keyed by their name whatever its case, as in the file.
    connection->execute(
        R"(INSERT INTO "T_Stamm_Artikelgruppe" ("Artikelgruppe") VALUES ('Shirts'))");
    error = refusal(R"(INSERT INTO "T_Stamm_Artikelgruppe" ("Artikelgruppe") VALUES ('SHIRTS'))");
    EXPECT_EQ(error.code(), CDaoException::DuplicateKey);
    EXPECT_TRUE(error.description().contains(QStringLiteral("(Artikelgruppe)")))
        << error.description().toStdString();
}

TEST_F(ServerSchemaTest, EveryChangeIsNotedWithWhoAndToldToTheOthers) {
    PgConnection other(database.uri().toStdString());
    other.execute(std::string("LISTEN ") + ServerSchema::kChannel);

    const PgResult event = connection->query(
        R"(INSERT INTO "T_Event" ("EArt") VALUES ('Konzert') RETURNING "EventID", rowid)");
    const std::string id(event.text(0, 0));
    connection->query(R"(INSERT INTO "T_Event_Besetzung" ("EventID", "MusikerID") VALUES ($1, 3))",
                      {id});
    // A change taken back is neither noted nor told.
    connection->execute("BEGIN");
    connection->execute(R"(INSERT INTO "T_Stamm_Hotel" ("Name") VALUES ('Zur Post'))");
    connection->execute("ROLLBACK");
    connection->query(R"(DELETE FROM "T_Event" WHERE "EventID" = $1)", {id});

    // In the order the server made the changes: a deleted event before its dependent rows.
    // Notifications arrive on their own time: they are collected until all four are there.
    std::vector<std::string> told;
    for (int waited = 0; told.size() < 4 && waited < 50; ++waited) {
        for (std::string& payload : other.takeNotifications())
            told.push_back(std::move(payload));
        if (told.size() < 4) {
            pollfd socket{other.socket(), POLLIN, 0};
            ::poll(&socket, 1, 100);
        }
    }
    EXPECT_EQ(told, (std::vector<std::string>{"T_Event " + id, "T_Event_Besetzung " + id,
                                              "T_Event " + id, "T_Event_Besetzung " + id}));
    const PgResult noted = connection->query(
        R"(SELECT "Tabelle", "Zeile", "Rolle", now() - "Zeit" < interval '1 minute'
           FROM "X_Aenderung" ORDER BY "Tabelle")");
    ASSERT_EQ(noted.rowCount(), 2);
    EXPECT_EQ(noted.text(0, 0), "T_Event");
    EXPECT_EQ(noted.text(0, 1), event.text(0, 1));
    EXPECT_EQ(noted.text(0, 2), "vorlanto");
    EXPECT_EQ(noted.text(0, 3), "t");
    EXPECT_EQ(noted.text(1, 0), "T_Event_Besetzung");
}

// Login roles live beside the databases; each test removes its own.
class ServerAccessTest : public ServerSchemaTest {
protected:
    void TearDown() override {
        if (!connection)
            return;
        connection.reset();
        for (const QString& role : roles)
            PgTestServer::query(PgTestServer::uri(),
                                QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
    }

    // A login role in the group, connected to the band database.
    std::unique_ptr<PgConnection> loginIn(const std::string& group) {
        const QString role = database.name() + QStringLiteral("_p%1").arg(roles.size());
        roles << role;
        connection->execute("CREATE ROLE \"" + role.toStdString() + "\" LOGIN IN ROLE \"" + group +
                            "\"");
        return std::make_unique<PgConnection>(database.uri().toStdString(), role);
    }

    QStringList roles;
};

TEST_F(ServerAccessTest, TheReadOnlyGroupReadsAndTheServerRefusesItsWrites) {
    const std::string name = database.name().toStdString();
    for (const std::string& statement : ServerSchema::accessStatements(name))
        connection->execute(statement);
    // Running them again changes nothing and fails nowhere.
    for (const std::string& statement : ServerSchema::accessStatements(name))
        connection->execute(statement);
    connection->execute(R"(INSERT INTO "T_Event" ("EArt") VALUES ('Konzert'))");

    const std::unique_ptr<PgConnection> musician = loginIn(ServerSchema::readAccessGroup(name));
    EXPECT_EQ(musician->query(R"(SELECT count(*) FROM "A_Druck_Gema")").text(0, 0), "1");
    for (const char* write : {R"(INSERT INTO "T_Event" ("EArt") VALUES ('Probe'))",
                              R"(UPDATE "T_Event" SET "EArt" = 'Probe')",
                              R"(DELETE FROM "T_Event")", R"(DELETE FROM "X_Aenderung")"}) {
        try {
            musician->execute(write);
            ADD_FAILURE() << "a read-only login wrote: " << write;
        } catch (const CDaoException& error) {
            EXPECT_EQ(error.code(), CDaoException::ReadOnly) << write;
            EXPECT_EQ(error.description(),
                      QStringLiteral("Sie dürfen in dieser Datenbank nur lesen. Änderungen können "
                                     "nicht gespeichert werden."));
        }
    }

    // A person with full access writes rows, with keys from the server, and is noted as who
    // changed them; the change table itself stays out of reach.
    const std::unique_ptr<PgConnection> manager = loginIn(ServerSchema::fullAccessGroup(name));
    const PgResult added =
        manager->query(R"(INSERT INTO "T_Event" ("EArt") VALUES ('Probe') RETURNING "EventID")");
    EXPECT_EQ(added.text(0, 0), "2");
    EXPECT_EQ(connection->query(R"(SELECT "Rolle" FROM "X_Aenderung" ORDER BY "Zeit" DESC LIMIT 1)")
                  .text(0, 0),
              roles.last().toStdString());
    EXPECT_THROW(manager->execute(R"(DELETE FROM "X_Aenderung")"), CDaoException);
}

TEST(ServerConnectionTest, FailuresAreToldInGermanWithoutThePassword) {
    const QString uri = PgTestServer::databaseUri(QStringLiteral("gibt_es_nicht"));
    ASSERT_FALSE(uri.isEmpty());
    const std::string withPassword = uri.toStdString() + "&password=Geheim123";
    try {
        PgConnection connection(withPassword);
        FAIL() << "connected to a database that does not exist";
    } catch (const CDaoException& error) {
        EXPECT_EQ(error.code(), CDaoException::CannotOpen);
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Der Datenbankserver ")))
            << error.description().toStdString();
        EXPECT_FALSE(error.description().contains(QStringLiteral("Geheim123")));
    }
    EXPECT_EQ(uriWithoutPassword(withPassword).find("Geheim123"), std::string::npos);
    EXPECT_EQ(uriWithoutPassword("postgresql://band:Geheim123@server/kavio"),
              "postgresql://band:***@server/kavio");
    // What the settings keep has no password at all, in whichever form it was given.
    for (const auto& [given, kept] : std::vector<std::pair<std::string, std::string>>{
             {"postgresql://band:Geheim123@server/kavio", "postgresql://band@server/kavio"},
             {"postgresql://server/kavio?password=Geheim123", "postgresql://server/kavio"},
             {"postgresql://server/kavio?password=Geheim123&sslmode=require",
              "postgresql://server/kavio?sslmode=require"},
             {"postgresql://server/kavio?sslmode=require&password=Geheim123",
              "postgresql://server/kavio?sslmode=require"},
             {"host=server dbname=kavio password=Geheim123 user=band",
              "host=server dbname=kavio user=band"},
             {"postgresql://server/kavio?sslmode=verify-full",
              "postgresql://server/kavio?sslmode=verify-full"}})
        EXPECT_EQ(ServerAccess::withoutPassword(given), kept) << given;

    // The login form names the database and suggests the role the URI names.
    const ServerAddress remote = addressOf("postgresql://band:Geheim123@server/kavio");
    EXPECT_EQ(remote.shownName, QStringLiteral("kavio auf server"));
    EXPECT_EQ(remote.user, QStringLiteral("band"));
    const ServerAddress local = addressOf("postgresql:///kavio?host=/run/postgresql");
    EXPECT_EQ(local.shownName, QStringLiteral("kavio"));
    EXPECT_TRUE(local.user.isEmpty());
    EXPECT_TRUE(addressOf("postgresql://[kaputt").shownName.isEmpty());

    // Parameters travel apart from the SQL: a quote is just a character, NULL is NULL.
    PgConnection connection(PgTestServer::uri().toStdString());
    const PgResult echoed = connection.query("SELECT $1::text, $2::text IS NULL",
                                             {std::string("O'Brien \"Bob\""), std::nullopt});
    EXPECT_EQ(echoed.text(0, 0), "O'Brien \"Bob\"");
    EXPECT_EQ(echoed.text(0, 1), "t");
}

} // namespace
