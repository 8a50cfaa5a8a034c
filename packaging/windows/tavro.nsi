; The Windows installer: tavro.exe, README.txt and data\ for the current user or all users,
; Start menu (and optional desktop) shortcuts, an Apps & features entry and an uninstaller.
; Built by scripts/package_windows.sh with makensis:
;   makensis -DSTAGE=<folder with tavro.exe, README.txt, data> -DVERSION=1.0.0 -DOUTFILE=<setup.exe> tavro.nsi
; /S installs silently (all users when allowed, else the current user; /CurrentUser or /AllUsers
; choose); /Desktop adds the desktop shortcut to a silent install. The uninstaller removes the
; program and its content and keeps the player's folder, %LOCALAPPDATA%\Tavro.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off
ManifestSupportedOS Win10
ManifestDPIAware true

!define APPNAME "Tavro"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavro"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Tavro"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\Tavro"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallFolder"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Tavro"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

Name "${APPNAME}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APPNAME} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" ""

!define MUI_ICON "${STAGE}\data\icons\tavro.ico"
!define MUI_UNICON "${STAGE}\data\icons\tavro.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavro.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "-G1"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Tavro" SecGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; A new version replaces the old content whole: nothing of a previous data\ stays behind.
  RMDir /r "$INSTDIR\data"
  File "${STAGE}\tavro.exe"
  File "${STAGE}\README.txt"
  File /r "${STAGE}\data"
  ; Tells the game it was installed: its writes go to the player's folder.
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "Installed by the Tavro installer; the game saves into %LOCALAPPDATA%\Tavro.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS"
  CreateShortcut "$SMPROGRAMS\Tavro.lnk" "$INSTDIR\tavro.exe" "" "$INSTDIR\tavro.exe" 0 SW_SHOWNORMAL "" "${APPNAME} card games"

  WriteRegStr SHCTX "Software\Tavro" "InstallFolder" "$INSTDIR"
  WriteRegStr SHCTX "Software\Tavro" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\tavro.exe,0"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\Tavro.lnk" "$INSTDIR\tavro.exe" "" "$INSTDIR\tavro.exe" 0 SW_SHOWNORMAL "" "${APPNAME} card games"
SectionEnd

; /Desktop on the command line adds the desktop shortcut (for silent installs).
Section "-desktop from the command line"
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/Desktop" $1
  ${IfNot} ${Errors}
    CreateShortcut "$DESKTOP\Tavro.lnk" "$INSTDIR\tavro.exe" "" "$INSTDIR\tavro.exe" 0 SW_SHOWNORMAL "" "${APPNAME} card games"
  ${EndIf}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Tavro.lnk"
  Delete "$DESKTOP\Tavro.lnk"
  RMDir /r "$INSTDIR\data"
  Delete "$INSTDIR\tavro.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTKEY}"
  DeleteRegKey SHCTX "Software\Tavro"
SectionEnd
