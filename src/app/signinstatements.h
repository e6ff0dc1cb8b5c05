#pragma once

#include <QString>

// Statements of the login, the registration and the password change, each written once: the
// services run them and the development ERP's tests try them on its schema.
namespace App::Statements {

// --- login ---------------------------------------------------------------------------------
inline const QString UserOfComputer = QStringLiteral(
    "SELECT * FROM TVK_B2BUSERS WHERE CARIID=:CAR AND SIRANO=:SR AND MAC=:MAC AND HDDSERIAL=:HDD "
    "AND DURUM=1");
// The row the user statement found; (CARIID, SIRANO) is the key of the user table.
inline const QString LastLogin = QStringLiteral(
    "UPDATE TVK_B2BUSERS SET LASTLOGIN=:LASTLOGIN, LOGIN_NET_IP=:IP WHERE CARIID=:CAR AND "
    "SIRANO=:SR AND "
    "MAC=:MAC AND HDDSERIAL=:HDD");
inline const QString Representative = QStringLiteral("SELECT * FROM PLASIYER WHERE KOD=:KOD");
inline const QString BannerCount = QStringLiteral("SELECT COUNT(*) FROM IHC_BANNER");

// --- registration --------------------------------------------------------------------------
inline const QString UsersOfCustomer = QStringLiteral(
    "SELECT * FROM TVK_B2BUSERS WHERE CARIID=:PAR");
inline const QString UsersByCode = QStringLiteral(
    "SELECT * FROM TVK_B2BUSERS WHERE CARIID=(SELECT CARI.ID FROM CARI WHERE CARI.KOD=:PAR) ORDER "
    "BY SIRANO ASC");
inline const QString RegistrationCustomer = QStringLiteral("SELECT * FROM CARI WHERE KOD=:CODE");
inline const QString ActiveUser = QStringLiteral(
    "SELECT * FROM TVK_B2BUSERS WHERE CARIID=:PAR AND SIRANO=:SR AND DURUM=1");
inline const QString TerminalOfCustomer = QStringLiteral(
    "SELECT * FROM TVK_B2BUSERS WHERE CARIID=:CAR AND MAC=:MC AND HDDSERIAL=:HDDS");

// --- password change -----------------------------------------------------------------------
// Exactly the row of the login context, by its identity. A table that holds that ID twice
// changes nothing rather than two users' passwords.
inline const QString PasswordUpdate = QStringLiteral(
    "UPDATE TVK_B2BUSERS SET PASSWORD=:PASSWORD WHERE ID=:ID "
    "AND (SELECT COUNT(*) FROM TVK_B2BUSERS WHERE ID=:ID)=1");

} // namespace App::Statements
