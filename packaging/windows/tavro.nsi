; The Windows installer: tavro.exe, README.txt, LICENSE.txt and data\ for the current user or all
; users, Start menu (and optional desktop) shortcuts, an Apps & features entry and an uninstaller.
; Built by scripts/package_windows.sh with makensis:
;   makensis -DSTAGE=<folder with tavro.exe, README.txt, LICENSE.txt, data> -DART=<folder with
;     wizard96.bmp, wizard144.bmp, wizard192.bmp> -DVERSION=1.0.0 -DCOPYRIGHT=<text>
;     -DOUTFILE=<setup.exe> tavro.nsi
; /S installs silently (all users when allowed, else the current user; /CurrentUser or /AllUsers
; choose); /Desktop adds the desktop shortcut to a silent install. An earlier install of the same
; scope is upgraded in its folder; one of the other scope is offered for removal first (a silent
; install removes it). The uninstaller removes the program and its content and keeps the
; player's folder, %LOCALAPPDATA%\Tavro.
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
!include LogicLib.nsh

Name "${APPNAME}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APPNAME} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

Var Upgrade      ; 1 when the chosen scope holds an earlier install: it is replaced in its folder
Var OtherMode    ; AllUsers or CurrentUser: the scope of an earlier install beside the chosen one
Var OtherFolder  ; that install's folder ("" when there is none)
Var Checked      ; 1 once the earlier installs were looked for and dealt with
Var PlayerFolder ; the uninstaller's %LOCALAPPDATA%\Tavro

!define MUI_ICON "${STAGE}\data\icons\tavro.ico"
!define MUI_UNICON "${STAGE}\data\icons\tavro.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${ART}\wizard96.bmp"
!define MUI_CUSTOMFUNCTION_GUIINIT PickWizardPicture

!define MUI_WELCOMEPAGE_TEXT "This will install ${APPNAME} ${VERSION} on your computer: two card games on one table, a poker game on a five-by-five grid with two wild cards, and a seven-column patience.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!define MUI_LICENSEPAGE_TEXT_TOP "${APPNAME} is free software under the MIT licence:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Nothing needs to be accepted to install and play ${APPNAME}; these terms say what you may do with its copies. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!define MULTIUSER_PAGE_CUSTOMFUNCTION_LEAVE InstallModeLeave
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavro.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "-G1"
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION ShowReadme
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${APPNAME} will be removed from the folder below. Your high scores and working copies stay in %LOCALAPPDATA%\Tavro, here $PlayerFolder; delete that folder to remove them too."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The scope in words, as the scope page puts it.
!macro ScopeText MODE OUT
  ${If} ${MODE} == AllUsers
    StrCpy ${OUT} "for all users"
  ${Else}
    StrCpy ${OUT} "just for you"
  ${EndIf}
!macroend

; Looks for the installs of both scopes once the scope is chosen: sets $Upgrade (and $INSTDIR to
; the earlier folder) for the chosen scope, $OtherMode and $OtherFolder for the other.
Function FindEarlier
  StrCpy $Upgrade 0
  StrCpy $OtherFolder ""
  ${If} $MultiUser.InstallMode == AllUsers
    ReadRegStr $0 HKLM "${UNINSTKEY}" "InstallLocation"
    ReadRegStr $1 HKCU "${UNINSTKEY}" "InstallLocation"
    StrCpy $OtherMode CurrentUser
  ${Else}
    ReadRegStr $0 HKCU "${UNINSTKEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${UNINSTKEY}" "InstallLocation"
    StrCpy $OtherMode AllUsers
  ${EndIf}
  ${If} $0 != ""
    StrCpy $Upgrade 1
    StrCpy $INSTDIR $0
  ${EndIf}
  StrCpy $OtherFolder $1
FunctionEnd

; Runs the other scope's uninstaller silently in its folder and waits for it; sets $0 to "" when
; that install is gone, else to why it is not.
Function RemoveOther
  ${If} $OtherMode == AllUsers
  ${AndIf} $MultiUser.Privileges != Admin
  ${AndIf} $MultiUser.Privileges != Power
    StrCpy $0 "removing an install for all users needs an administrator"
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$OtherFolder\uninstall.exe"
    StrCpy $0 "its uninstaller $OtherFolder\uninstall.exe is missing"
    Return
  ${EndIf}
  DetailPrint "Removing the ${APPNAME} installed in $OtherFolder"
  ExecWait '"$OtherFolder\uninstall.exe" /S /$OtherMode _?=$OtherFolder'
  ; Run in place (_?=), the uninstaller leaves itself and so its folder.
  Delete "$OtherFolder\uninstall.exe"
  RMDir "$OtherFolder"
  ${If} $OtherMode == AllUsers
    ReadRegStr $0 HKLM "${UNINSTKEY}" "InstallLocation"
  ${Else}
    ReadRegStr $0 HKCU "${UNINSTKEY}" "InstallLocation"
  ${EndIf}
  ${If} $0 != ""
    StrCpy $0 "its uninstaller did not remove it"
  ${EndIf}
FunctionEnd

; Once the scope is known: an install of the other scope is offered for removal (a silent
; install removes it); the chosen scope's own earlier install is upgraded in place.
Function DealWithEarlier
  ${If} $Checked == 1
    Return
  ${EndIf}
  StrCpy $Checked 1
  Call FindEarlier
  ${If} $OtherFolder == ""
    Return
  ${EndIf}
  !insertmacro ScopeText $OtherMode $2
  !insertmacro ScopeText $MultiUser.InstallMode $3
  ${IfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION "${APPNAME} is already installed $2 in$\r$\n$OtherFolder.$\r$\n$\r$\nRemove that copy before installing $3?$\r$\nYour high scores and working copies stay in$\r$\n%LOCALAPPDATA%\Tavro.$\r$\n$\r$\nNo keeps it, and installs this copy beside it." IDYES remove
    Return
  ${EndIf}
  remove:
  Call RemoveOther
  ${If} $0 != ""
    DetailPrint "The ${APPNAME} installed in $OtherFolder stays: $0."
    MessageBox MB_OK|MB_ICONEXCLAMATION "The ${APPNAME} installed $2 in $OtherFolder could not be removed: $0.$\r$\n$\r$\nThis copy is installed beside it." /SD IDOK
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro MULTIUSER_INIT
  ${If} ${Silent}
    Call DealWithEarlier
  ${EndIf}
FunctionEnd

Function InstallModeLeave
  StrCpy $Checked 0
  Call DealWithEarlier
FunctionEnd

; Reached without the scope page (a user who may install only for themselves), the earlier
; installs are dealt with here; an upgrade keeps its folder, so the folder page is skipped.
Function DirectoryPre
  Call DealWithEarlier
  ${If} $Upgrade == 1
    Abort
  ${EndIf}
FunctionEnd

; The welcome and finish pages' picture drawn for the screen's resolution, so it is never enlarged.
Function PickWizardPicture
  System::Call 'user32::GetDpiForWindow(p $HWNDPARENT) i .r0'
  ${If} $0 >= 168
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${ART}\wizard192.bmp"
  ${ElseIf} $0 >= 120
    File "/oname=$PLUGINSDIR\modern-wizard.bmp" "${ART}\wizard144.bmp"
  ${EndIf}
FunctionEnd

; README.txt in Notepad, whatever program .txt files are given to.
Function ShowReadme
  Exec '"$WINDIR\notepad.exe" "$INSTDIR\README.txt"'
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
  ReadEnvStr $PlayerFolder LOCALAPPDATA
  StrCpy $PlayerFolder "$PlayerFolder\Tavro"
FunctionEnd

Section "Tavro (required)" SecGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; A new version replaces the old content whole: nothing of a previous data\ stays behind.
  RMDir /r "$INSTDIR\data"
  File "${STAGE}\tavro.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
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

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecGame} "The game and everything it plays with: its decks, locations, music and sounds, with the read-me and the licence. A Start menu shortcut starts it."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "A shortcut to ${APPNAME} on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  Delete "$SMPROGRAMS\Tavro.lnk"
  Delete "$DESKTOP\Tavro.lnk"
  RMDir /r "$INSTDIR\data"
  Delete "$INSTDIR\tavro.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTKEY}"
  DeleteRegKey SHCTX "Software\Tavro"
SectionEnd
