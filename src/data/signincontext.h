#pragma once

namespace Data {

// Who signed in, as the login window's entries gave it: set once by a successful login, read by
// what depends on the user (the picture preparation runs in the chosen user's row).
struct SignInContext
{
    int userNumber = 1;          // 1 to 5: the user chosen at login
    bool representative = false; // a sales representative's login
};

} // namespace Data
