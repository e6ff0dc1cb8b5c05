#pragma once

// How to log in to the demo ERP that `devdb` builds. These are demo data, like the customers
// and products around them: they open nothing but a development database, and README and the
// tests name them from here.
namespace DevDb::DemoCredentials {

// Dealer login: customer code, user number 1 to 5, password. The user row is bound to the
// computer that built the database (processor identifier and volume serial).
inline constexpr char16_t CustomerCode[] = u"120.01.001";
inline constexpr int UserNumber = 1;
inline constexpr char16_t Password[] = u"1234";
inline constexpr char16_t UserFullName[] = u"AHMET ÖZDEMİR";

// Sales representative login ("Plasiyer mi?" ticked): representative code and password.
inline constexpr char16_t SalesRepCode[] = u"P01";
inline constexpr char16_t SalesRepPassword[] = u"5678";

} // namespace DevDb::DemoCredentials
