#pragma once

// Sections and keys of b2b.ini, the program's settings file beside the executable.
namespace Common::SettingsKeys {

inline constexpr char FileName[] = "b2b.ini";

// Connection directory (MySQL) on the software maker's server; unused while Server is empty.
inline constexpr char DirectorySection[] = "Directory";
inline constexpr char DirectoryServer[] = "Server";
inline constexpr char DirectoryPort[] = "Port";
inline constexpr char DirectoryDatabase[] = "Database";
inline constexpr char DirectoryUser[] = "User";
inline constexpr char DirectoryPassword[] = "Password";
inline constexpr int DefaultDirectoryPort = 3306;

// Connection used when the directory cannot be used.
inline constexpr char FallbackSection[] = "Fallback";
inline constexpr char FallbackDriver[] = "Driver";
inline constexpr char FallbackDataSource[] = "DataSource";
inline constexpr char FallbackCatalog[] = "Catalog";
inline constexpr char FallbackUser[] = "User";
inline constexpr char FallbackPassword[] = "Password";
inline constexpr char DriverSqlite[] = "SQLITE";
inline constexpr char DriverSqlServer[] = "SQLSERVER";

// SQL Server reached from Windows through Microsoft's ODBC drivers: whether the link is
// encrypted and whether the server's certificate is taken without checking it.
inline constexpr char SqlServerSection[] = "SqlServer";
inline constexpr char SqlServerEncrypt[] = "Encrypt";
inline constexpr char SqlServerTrustServerCertificate[] = "TrustServerCertificate";
inline constexpr char DefaultSqlServerEncrypt[] = "yes";
inline constexpr char DefaultTrustServerCertificate[] = "no";

// Update site serving "/Update.exe" and its signature. The key that checks the signature is
// part of the build (B2B_UPDATER_PUBLIC_KEY), never of this writable file.
inline constexpr char UpdateSection[] = "Update";
inline constexpr char UpdateSite[] = "Site";

inline constexpr char WebSection[] = "Web";
inline constexpr char WebIpEchoSite[] = "IpEchoSite";
inline constexpr char WebMakerPage[] = "MakerPage";

inline constexpr char PaymentSection[] = "Payment";
inline constexpr char PaymentSite[] = "Site";
inline constexpr char PaymentService[] = "Service";
// The status check's endpoint; empty: the payment service address followed by "?wsdl".
inline constexpr char PaymentStatusService[] = "StatusService";
// The service address used when a step names none (none of the program's steps does).
inline constexpr char PaymentDefaultService[] = "DefaultService";
inline constexpr char PaymentNamespace[] = "Namespace";
// "1" shows the "SANAL POS" button; anything else leaves it hidden.
inline constexpr char PaymentShowButton[] = "ShowButton";
// The namespace ASP.NET web services carry when their author sets none; the service and the
// client must agree on it.
inline constexpr char DefaultPaymentNamespace[] = "http://tempuri.org/";

// Company details of the about window; Lines holds its text lines separated by '|'.
inline constexpr char CompanySection[] = "Company";
inline constexpr char CompanyName[] = "Name";
inline constexpr char CompanyLines[] = "Lines";
inline constexpr char CompanyLineSeparator = '|';

} // namespace Common::SettingsKeys
