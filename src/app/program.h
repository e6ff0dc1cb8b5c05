#pragma once

#include <QObject>
#include <memory>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace App {

class ProgramPrivate;

// The program body: creates the data module first (the main window holds it), then every window
// once, in the order the program has always created them, and hands the main window what its
// buttons open (ShellWindows). It keeps the main window hidden and shows the login window
// application-modal. Each time the login window becomes active the start-up sequence runs; a
// request to terminate from any window ends the event loop.
class Program : public QObject
{
    Q_OBJECT
public:
    // programFolder: where b2b.ini, Login.ini, Update.exe and "Temp" live; empty: the
    // executable's folder. dialogs: null for the program's own message boxes.
    explicit Program(const QString &programFolder = {},
                     Common::Dialogs *dialogs = nullptr,
                     QObject *parent = nullptr);
    ~Program() override;

    // Shows the login window; the caller then runs the event loop.
    void start();
    void terminate();

    QWidget *mainWindow() const;
    // The program's one data module; every window is handed it when made, none looks it up.
    Data::TDM &dataModule() const;
    QWidget *loginWindow() const;
    // Class names of the windows, in the order they were created.
    QStringList creationOrder() const;

Q_SIGNALS:
    void terminated();

private:
    void createWindows();
    void wireShell();
    void loginActivated();

    const std::unique_ptr<ProgramPrivate> d;
};

} // namespace App
