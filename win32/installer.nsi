; The Windows installer: installs the game for the current user alone, with no
; administrator rights, to the user's programs folder
; (%LOCALAPPDATA%\Programs\Zdrhacek), adds a Start-menu entry and an entry in
; Apps & features, and an uninstaller that takes all of it away again. In Czech.
;
; Neither replaces nor removes the files of a game that runs: both look for the
; named mutex that the running game holds (MUTEX), and for files that cannot be
; opened for writing; interactively they ask the player to end the game (Retry,
; Cancel), silently (/S) they change nothing and exit with status 2. Exit
; statuses: 0 done, 1 cancelled by the player, 2 refused (a file in use).
;
; Built by makensis (win32/CMakeLists.txt), which defines VERSION, VERSION4
; (four numbers), PUBLISHER, YEAR, MUTEX, EXE, LICENSE, README, ICON, WIZARD
; (the welcome and finish pages' picture) and OUTFILE; in two passes, so that
; the space the install needs is computed from every file it writes: the first
; (UNINSTALLER_OUT, COPY: a program that copies a file) only writes out the
; uninstaller, which the second (UNINSTALLER) then installs as a file.
; A 64-bit installer for the 64-bit game (Unicode, as every amd64 target is).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
!ifdef UNINSTALLER_OUT
  !uninstfinalize '"${COPY}" -E copy "%1" "${UNINSTALLER_OUT}"'
!else
  ; The uninstaller comes from the first pass, built from this same script.
  !pragma warning disable 6020
!endif
; A file that cannot be written is retried or the install ends, never skipped.
AllowSkipFiles off

!define TITLE "Hlídej si svého Zdrháčka"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zdrhacek"
!define SHORTCUT "$SMPROGRAMS\${TITLE}.lnk"
!define REFUSED 2

Name "${TITLE}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zdrhacek"
; A folder chosen at an earlier install is offered again.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${TITLE} ${VERSION}"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1029 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=1029 "FileDescription" "Instalátor hry ${TITLE}"
VIAddVersionKey /LANG=1029 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1029 "LegalCopyright" "© ${YEAR} ${PUBLISHER}"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"

!define MUI_WELCOMEPAGE_TEXT "Průvodce nainstaluje hru ${TITLE} ${VERSION} do vaší složky programů. Práva správce k tomu nejsou třeba.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
; The MIT licence asks for no consent: the page is there to read.
!define MUI_LICENSEPAGE_TEXT_TOP "Hra je svobodný software pod licencí MIT:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Licence vám hru dává k volnému užívání; není třeba s ničím souhlasit."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_PAGE_HEADER_SUBTEXT "Licence, pod kterou se hra šíří."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zdrhacek.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Spustit hru"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

; Whether the game runs: $0 is 1 when its mutex exists, or when one of the
; files it would lose cannot be opened for writing and deleting alone.
!macro GAME_RUNS PREFIX
Function ${PREFIX}gameRuns
  Push $1
  StrCpy $0 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX}") p .r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${EndIf}
  ${IfNot} $0 = 1
    !insertmacro FILE_IN_USE "$INSTDIR\zdrhacek.exe"
  ${EndIf}
  ${IfNot} $0 = 1
    !insertmacro FILE_IN_USE "$INSTDIR\LICENSE.txt"
  ${EndIf}
  ${IfNot} $0 = 1
    !insertmacro FILE_IN_USE "$INSTDIR\README.txt"
  ${EndIf}
  Pop $1
FunctionEnd

; Until the game is no longer running: silently, nothing is changed and the
; status says so; interactively, the player ends it and retries, or cancels.
Function ${PREFIX}waitForTheGame
  Exch $2 ; the message
  Push $0
  again:
    Call ${PREFIX}gameRuns
    StrCmp $0 0 free
    IfSilent 0 +3
      SetErrorLevel ${REFUSED}
      Quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION $2 IDRETRY again
    SetErrorLevel 1
    Quit
  free:
  Pop $0
  Pop $2
FunctionEnd
!macroend

; Sets $0 to 1 when FILE exists and another process holds it (a running
; program's image cannot be written or deleted).
!macro FILE_IN_USE FILE
  ${If} ${FileExists} "${FILE}"
    ; GENERIC_WRITE | DELETE, no sharing, OPEN_EXISTING
    System::Call 'kernel32::CreateFileW(w "${FILE}", i 0x40010000, i 0, p 0, i 3, i 0, p 0) p .r1'
    ${If} $1 P= -1
      StrCpy $0 1
    ${Else}
      System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
  ${EndIf}
!macroend

!insertmacro GAME_RUNS ""
!insertmacro GAME_RUNS "un."

!define RUNS_WHILE_INSTALLING "Hra ${TITLE} je spuštěná, a proto ji nelze nainstalovat: její soubory se teď nedají nahradit.$\r$\n$\r$\nUkončete hru a klepněte na Opakovat. Klepnete-li na Storno, instalace skončí a nic se nezmění."
!define RUNS_WHILE_UNINSTALLING "Hra ${TITLE} je spuštěná, a proto ji nelze odinstalovat: její soubory se teď nedají odstranit.$\r$\n$\r$\nUkončete hru a klepněte na Opakovat. Klepnete-li na Storno, odinstalace skončí a nic se nezmění."

Function .onInit
  SetShellVarContext current
  ; The usual way: before any page, for the folder of an earlier install.
  Push "${RUNS_WHILE_INSTALLING}"
  Call waitForTheGame
FunctionEnd

Function un.onInit
  SetShellVarContext current
  Push "${RUNS_WHILE_UNINSTALLING}"
  Call un.waitForTheGame
FunctionEnd

; A file not written: the install ends, refused, and says so.
!macro INSTALL SOURCE NAME
  ClearErrors
  File "/oname=${NAME}" "${SOURCE}"
  ${If} ${Errors}
    DetailPrint "Soubor $INSTDIR\${NAME} se nepodařilo zapsat."
    SetErrorLevel ${REFUSED}
    Abort "Instalace nebyla dokončena: soubor ${NAME} se nepodařilo zapsat."
  ${EndIf}
!macroend

Section "Hra"
  SetOutPath "$INSTDIR"
  ; Again just before the files are written: the game may have been started
  ; since (or be an older one, which held no mutex).
  Push "${RUNS_WHILE_INSTALLING}"
  Call waitForTheGame
  !insertmacro INSTALL "${EXE}" "zdrhacek.exe"
  !insertmacro INSTALL "${LICENSE}" "LICENSE.txt"
  !insertmacro INSTALL "${README}" "README.txt"
!ifdef UNINSTALLER
  !insertmacro INSTALL "${UNINSTALLER}" "odinstalovat.exe"
!else
  WriteUninstaller "$INSTDIR\odinstalovat.exe"
!endif

  CreateShortcut "${SHORTCUT}" "$INSTDIR\zdrhacek.exe" "" "$INSTDIR\zdrhacek.exe" 0 \
    SW_SHOWNORMAL "" "Hlídej vězeňskou zeď a spravuj mříže, které ti Zdrháček přepiluje"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zdrhacek.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Comments" "Hra pro jednoho hráče"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\odinstalovat.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\odinstalovat.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Push "${RUNS_WHILE_UNINSTALLING}"
  Call un.waitForTheGame
  Delete "$INSTDIR\zdrhacek.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  ; Anything left (the game started in between): the entry stays, so that
  ; the uninstall can be run again, and the status says it was refused.
  ${If} ${FileExists} "$INSTDIR\zdrhacek.exe"
  ${OrIf} ${FileExists} "$INSTDIR\LICENSE.txt"
  ${OrIf} ${FileExists} "$INSTDIR\README.txt"
    SetErrorLevel ${REFUSED}
    Abort "Odinstalace nebyla dokončena: některé soubory hry se nepodařilo odstranit."
  ${EndIf}
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\odinstalovat.exe"
  RMDir "$INSTDIR"
  ; The user's programs folder goes too, if the game was all it held.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
