#include "ServerAccess.h"

#include "CDaoException.h"
#include "PgConnection.h"
#include "ServerSchema.h"

#include <libpq-fe.h>

#include <memory>

namespace ServerAccess {
namespace {

struct Freed {
    void operator()(char* text) const { PQfreemem(text); }
};

std::string escaped(PgConnection& server, const QString& text, bool identifier) {
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<char, Freed> result(
        identifier ? PQescapeIdentifier(server.handle(), bytes.constData(), size_t(bytes.size()))
                   : PQescapeLiteral(server.handle(), bytes.constData(), size_t(bytes.size())));
    if (!result)
        throw CDaoException(CDaoException::ConversionError,
                            QStringLiteral("Der Name oder das Passwort kann nicht verwendet "
                                           "werden."));
    return result.get();
}

} // namespace

void addPerson(PgConnection& server, const QString& name, const QString& password, bool readOnly) {
    if (name.trimmed().isEmpty() || name != name.trimmed())
        throw CDaoException(CDaoException::ConversionError,
                            QStringLiteral("Bitte geben Sie einen Namen ohne Leerzeichen am "
                                           "Anfang oder Ende an."));
    const std::string database(server.query("SELECT current_database()").text(0, 0));
    const QString group =
        QString::fromStdString(readOnly ? ServerSchema::readAccessGroup(database)
                                        : ServerSchema::fullAccessGroup(database));
    if (server.query("SELECT count(*) FROM pg_roles WHERE rolname = $1", {name.toStdString()})
            .text(0, 0) != "0")
        throw CDaoException(
            CDaoException::DuplicateKey,
            QStringLiteral("Auf dem Server gibt es bereits die Anmeldung %1.").arg(name));
    std::string sql = "CREATE ROLE " + escaped(server, name, true) + " LOGIN";
    if (!password.isEmpty())
        sql += " PASSWORD " + escaped(server, password, false);
    sql += " IN ROLE " + escaped(server, group, true);
    server.execute(sql);
}

std::string withoutPassword(const std::string& uri) {
    std::string cleaned = uri;
    // postgresql://user:secret@host/...: the secret after the user's name.
    if (const size_t scheme = cleaned.find("://"); scheme != std::string::npos) {
        const size_t from = scheme + 3;
        const size_t end = cleaned.find_first_of("/?", from);
        const size_t at = cleaned.rfind('@', end == std::string::npos ? cleaned.size() : end);
        if (at != std::string::npos && at >= from) {
            const size_t colon = cleaned.find(':', from);
            if (colon != std::string::npos && colon < at)
                cleaned.erase(colon, at - colon);
        }
    }
    // ?password=secret&… in a URI, or password=secret in key=value form.
    for (size_t at; (at = cleaned.find("password=")) != std::string::npos;) {
        size_t begin = at;
        if (begin > 0 && (cleaned[begin - 1] == '&' || cleaned[begin - 1] == ' '))
            --begin;
        size_t end = cleaned.find_first_of("& ", at);
        if (end == std::string::npos)
            end = cleaned.size();
        else if (begin == at)
            ++end; // the separator after it goes instead of the one before
        cleaned.erase(begin, end - begin);
    }
    if (!cleaned.empty() && (cleaned.back() == '?' || cleaned.back() == '&'))
        cleaned.pop_back();
    return cleaned;
}

} // namespace ServerAccess
