; The dealers' installer of the ordering program. makensis -DVERSION=<x.y> -DDEPLOY=<folder>
; -DOUTFILE=<exe> (scripts/build-windows does it).
;
; It installs per user into the local programs folder, without administrator rights: the program
; folder must stay writable for the program itself (its updater, Login.ini, the pending payments).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Avrel Otomotiv B2B"
!define SHORTCUT "Avrel B2B"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\AvrelOtomotivB2B"
!define ODBC_DRIVERS "SOFTWARE\ODBC\ODBCINST.INI\ODBC Drivers"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Avrel B2B"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The stock Turkish finish text is written without Turkish letters.
!define MUI_FINISHPAGE_TEXT "${PRODUCT} bilgisayarınıza kuruldu.$\r$\n$\r$\nKurulumu sonlandırmak için Bitir düğmesine basın."
!define MUI_FINISHPAGE_RUN "$INSTDIR\b2b.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} programını başlat"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Turkish"

LangString NoDriverMessage ${LANG_TURKISH} "Bu bilgisayarda SQL Server için ODBC sürücüsü kurulu değil; b2b.ini dosyası bir SQL Server veritabanına bağlanıyor.$\r$\n$\r$\nProgramı çalıştırmadan önce Microsoft'un $\"ODBC Driver 18 for SQL Server$\" sürücüsünü kurun."
LangString RemoveUserFilesQuestion ${LANG_TURKISH} "Kullanıcı bilgileriniz ve ayarlarınız (Login.ini, b2b.ini, bekleyen ödemeler, demo veritabanı) da silinsin mi?"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_TURKISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileDescription" "${PRODUCT} Kurulumu"
VIAddVersionKey /LANG=${LANG_TURKISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_TURKISH} "CompanyName" "Avrel Otomotiv"
VIAddVersionKey /LANG=${LANG_TURKISH} "LegalCopyright" "Avrel Otomotiv"

Section "Program"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    ; The program and what it loads are replaced on every installation.
    SetOverwrite on
    File /r /x b2b.ini /x demo-erp.sqlite "${DEPLOY}\*.*"
    ; The settings a deployer may have edited, and the demo database with its baskets and
    ; orders, are only put where there are none yet.
    SetOverwrite off
    File "${DEPLOY}\b2b.ini"
    File "${DEPLOY}\demo-erp.sqlite"
    SetOverwrite on

    WriteUninstaller "$INSTDIR\Kaldir.exe"
    CreateDirectory "$SMPROGRAMS\${SHORTCUT}"
    CreateShortCut "$SMPROGRAMS\${SHORTCUT}\${SHORTCUT}.lnk" "$INSTDIR\b2b.exe" "" "$INSTDIR\b2b.exe" 0
    CreateShortCut "$SMPROGRAMS\${SHORTCUT}\${SHORTCUT} Kaldır.lnk" "$INSTDIR\Kaldir.exe"
    CreateShortCut "$DESKTOP\${SHORTCUT}.lnk" "$INSTDIR\b2b.exe" "" "$INSTDIR\b2b.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Avrel Otomotiv"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\b2b.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Kaldir.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Kaldir.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    Call CheckSqlServerDriver
SectionEnd

; The program reaches SQL Server through an ODBC driver of SQL Server; b2b.ini names one when
; its directory is configured or its fallback connection is SQLSERVER.
Function CheckSqlServerDriver
    ReadINIStr $0 "$INSTDIR\b2b.ini" "Directory" "Server"
    ReadINIStr $1 "$INSTDIR\b2b.ini" "Fallback" "Driver"
    ${If} $0 == ""
    ${AndIf} $1 != "SQLSERVER"
        Return
    ${EndIf}
    SetRegView 64
    ReadRegStr $2 HKLM "${ODBC_DRIVERS}" "ODBC Driver 18 for SQL Server"
    ReadRegStr $3 HKLM "${ODBC_DRIVERS}" "ODBC Driver 17 for SQL Server"
    ReadRegStr $4 HKLM "${ODBC_DRIVERS}" "SQL Server"
    ${If} $2 == ""
    ${AndIf} $3 == ""
    ${AndIf} $4 == ""
        DetailPrint "SQL Server ODBC sürücüsü bulunamadı."
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(NoDriverMessage)" /SD IDOK
    ${EndIf}
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$DESKTOP\${SHORTCUT}.lnk"
    RMDir /r "$SMPROGRAMS\${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ; The program's own files.
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\sqldrivers"
    RMDir /r "$INSTDIR\tls"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\imageformats"
    RMDir /r "$INSTDIR\translations"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\b2b.exe"
    Delete "$INSTDIR\devdb.exe"
    Delete "$INSTDIR\Update.exe"
    Delete "$INSTDIR\qt.conf"
    Delete "$INSTDIR\Test.tn"

    ; The user's: the remembered login, the settings, the payments still to be checked and the
    ; demo database stay unless the user asks for them to go (a silent uninstall keeps them).
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(RemoveUserFilesQuestion)" /SD IDNO IDNO keep
    Delete "$INSTDIR\Login.ini"
    Delete "$INSTDIR\b2b.ini"
    Delete "$INSTDIR\PendingPayments.json"
    Delete "$INSTDIR\demo-erp.sqlite"
keep:
    Delete "$INSTDIR\Kaldir.exe"
    RMDir "$INSTDIR"
SectionEnd
