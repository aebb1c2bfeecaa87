// The band database on a PostgreSQL server: its schema mirrors the file's table for table and
// column for column, refuses the same values with the same messages, and deletes what belongs
// to a deleted event; the connection says in German what went wrong and never shows a password.
#include "data/ServerSchema.h"
#include "data/CDaoException.h"
#include "data/PgConnection.h"
#include "data/Schema.h"
#include "support/PgTestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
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

TEST_F(ServerSchemaTest, DeletingAnEventRemovesWhatBelongsToIt) {
    const PgResult event = connection->query(
        R"(INSERT INTO "T_Event" ("EArt") VALUES ('Konzert') RETURNING "EventID")");
    const std::string id(event.text(0, 0));
    const PgResult other =
        connection->query(R"(INSERT INTO "T_Event" ("EArt") VALUES ('Probe') RETURNING "EventID")");
    const std::string otherId(other.text(0, 0));
    for (const std::string& key : {id, otherId}) {
        connection->query(
            R"(INSERT INTO "T_Event_Besetzung" ("EventID", "MusikerID") VALUES ($1, 7))", {key});
        const PgResult list = connection->query(
            R"(INSERT INTO "T_Event_Setliste" ("EventID", "Bezeichnung") VALUES ($1, 'Set')
               RETURNING "SetlisteID")",
            {key});
        connection->query(
            R"(INSERT INTO "T_Event_Setliste_Songs" ("SetlisteID", "Titel") VALUES ($1, 'Lied'))",
            {std::string(list.text(0, 0))});
    }
    connection->query(R"(DELETE FROM "T_Event" WHERE "EventID" = $1)", {id});
    EXPECT_EQ(count(R"(SELECT count(*) FROM "T_Event_Besetzung")"), 1);
    EXPECT_EQ(count(R"(SELECT count(*) FROM "T_Event_Setliste")"), 1);
    EXPECT_EQ(count(R"(SELECT count(*) FROM "T_Event_Setliste_Songs")"), 1);
    EXPECT_EQ(count(R"(SELECT count(*) FROM "A_Event_Setliste" WHERE "EventID" = )" + otherId), 1);
}

TEST_F(ServerSchemaTest, TextsSortTheGermanWay) {
    for (const char* name : {"Zebra", "Öl", "Birne", "Oboe", "Äpfel", "apfel", "Straße"})
        connection->query(R"(INSERT INTO "T_Stamm_Songliste" ("Titel") VALUES ($1))", {name});
    const PgResult sorted = connection->query(
        R"(SELECT "Titel" FROM "T_Stamm_Songliste" ORDER BY lower("Titel"), "Titel")");
    std::vector<std::string> titles;
    for (int row = 0; row < sorted.rowCount(); ++row)
        titles.emplace_back(sorted.text(row, 0));
    // Umlauts sort with their base letter, after it; case does not count.
    EXPECT_EQ(titles, (std::vector<std::string>{"apfel", "Äpfel", "Birne", "Oboe", "Öl", "Straße",
                                                "Zebra"}));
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

    // Parameters travel apart from the SQL: a quote is just a character, NULL is NULL.
    PgConnection connection(PgTestServer::uri().toStdString());
    const PgResult echoed = connection.query("SELECT $1::text, $2::text IS NULL",
                                             {std::string("O'Brien \"Bob\""), std::nullopt});
    EXPECT_EQ(echoed.text(0, 0), "O'Brien \"Bob\"");
    EXPECT_EQ(echoed.text(0, 1), "t");
}

} // namespace
