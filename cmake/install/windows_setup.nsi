; The setup of Orbelin for Windows, Orbelin-<version>-win32-setup.exe
; (-win64-setup.exe). make_windows_setup.cmake runs makensis on it with
;   VERSION  the version (1.0.0.1)      ARCH     win32 or win64
;   STAGE    the staged components and their file lists
;   OUTFILE  the setup to write         LICENSE  ICON  its licence and icon
;
; Components: Orbelin (required), the virtual board (on by default), the SDK
; (off by default, the zip archive's files in the folder SDK). Elevated, it
; installs for all users (Program Files, HKLM); otherwise, or with
; /CurrentUser, for the user alone (%LOCALAPPDATA%\Programs, HKCU).
; /S installs silently, /SDK adds the SDK, /NOVBOARD leaves out the virtual
; board, /D=<folder> (last) picks the folder.
Unicode true
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!if ${ARCH} == win64
  Target amd64-unicode
  !define BITS "64-bit"
!else
  Target x86-unicode
  !define BITS "32-bit"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbelin"
!define PUBLISHER "the Orbelin and Quasel authors"
!define STARTMENU "$SMPROGRAMS\Orbelin"

Name "Orbelin ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel highest
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion ${VERSION}
VIFileVersion ${VERSION}
VIAddVersionKey /LANG=0 ProductName "Orbelin"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileDescription "Orbelin ${VERSION} setup (${BITS})"
VIAddVersionKey /LANG=0 CompanyName "${PUBLISHER}"
VIAddVersionKey /LANG=0 LegalCopyright "Copyright (c) 2026 ${PUBLISHER}, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one taken when the system's UI language is
; neither.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString NameOrbelin ${LANG_JAPANESE} "Orbelin"
LangString NameOrbelin ${LANG_ENGLISH} "Orbelin"
LangString NameVBoard ${LANG_JAPANESE} "仮想ボード"
LangString NameVBoard ${LANG_ENGLISH} "Virtual board"
LangString NameSdk ${LANG_JAPANESE} "SDK"
LangString NameSdk ${LANG_ENGLISH} "SDK"
LangString DescOrbelin ${LANG_JAPANESE} "時計のプログラム Orbelin、Quasel.dll、Quasel.atf、ボードライブラリ Brantor.dll（代用品）と brantor-boards.exe"
LangString DescOrbelin ${LANG_ENGLISH} "The clock program Orbelin, Quasel.dll, Quasel.atf, the board library Brantor.dll (the stand-in) and brantor-boards.exe"
LangString DescVBoard ${LANG_JAPANESE} "シミュレートされたボード vboard.exe と、ボード 0 を起動するスタートメニュー項目"
LangString DescVBoard ${LANG_ENGLISH} "vboard.exe, a simulated board, and a Start-menu entry that starts board 0"
LangString DescSdk ${LANG_JAPANESE} "開発者向け: ヘッダー、インポートライブラリ、.def ファイル、リファレンス、サンプル（フォルダー SDK）"
LangString DescSdk ${LANG_ENGLISH} "For developers: headers, import libraries, .def files, reference pages, examples (folder SDK)"
LangString ShortcutOrbelin ${LANG_JAPANESE} "LCD に日付と時刻を表示します"
LangString ShortcutOrbelin ${LANG_ENGLISH} "Shows the date and time on the LCD"
LangString ShortcutVBoard ${LANG_JAPANESE} "仮想ボード 0 を接続します"
LangString ShortcutVBoard ${LANG_ENGLISH} "Plugs in virtual board 0"
LangString Running ${LANG_JAPANESE} "$R9 が実行中です（フォルダー $R8）。$R9 を終了してから、もう一度実行してください。"
LangString Running ${LANG_ENGLISH} "$R9 is running from $R8. Close $R9, then run this again."
LangString OlderNotRemoved ${LANG_JAPANESE} "インストール済みの Orbelin（$R8）を削除できませんでした。"
LangString OlderNotRemoved ${LANG_ENGLISH} "The installed Orbelin in $R8 could not be removed."

Var PerMachine

; RefuseWhileRunning <prefix> <folder>: ends the setup or the uninstaller,
; after saying why, while Orbelin.exe or vboard.exe of <folder> runs.
; Windows opens no running program's file for writing.
!macro RefuseWhileRunning prefix
Function ${prefix}RefuseWhileRunning
  Exch $R8
  Push $R9
  Push $0
  Push $1
  Push $2
  ${ForEach} $1 0 1 + 1
    ${If} $1 == 0
      StrCpy $R9 "Orbelin.exe"
    ${Else}
      StrCpy $R9 "vboard.exe"
    ${EndIf}
    ${If} ${FileExists} "$R8\$R9"
      System::Call 'kernel32::CreateFileW(w "$R8\$R9", i 0x40000000, i 7, p 0, i 3, i 0x80, p 0) p.r0 ?e'
      Pop $2
      ${If} $0 P= -1
        ${If} $2 = 32
          MessageBox MB_OK|MB_ICONSTOP "$(Running)" /SD IDOK
          SetErrorLevel 3
          Quit
        ${EndIf}
      ${Else}
        System::Call 'kernel32::CloseHandle(p r0)'
      ${EndIf}
    ${EndIf}
  ${Next}
  Pop $2
  Pop $1
  Pop $0
  Pop $R9
  Pop $R8
FunctionEnd
!macroend
!insertmacro RefuseWhileRunning ""
!insertmacro RefuseWhileRunning "un."

; An installed Orbelin (of this or another version, here or in another
; folder) is removed by its own uninstaller first: an upgrade replaces it
; in place, leaving nothing of the older one and keeping the user's files.
Function RemoveInstalled
  ReadRegStr $R8 SHCTX "${UNINSTALL_KEY}" InstallLocation
  ${If} $R8 == ""
  ${OrIfNot} ${FileExists} "$R8\Uninstall.exe"
    Return
  ${EndIf}
  Push $R8
  Call RefuseWhileRunning
  ExecWait '"$R8\Uninstall.exe" /S _?=$R8' $0
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONSTOP "$(OlderNotRemoved)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Delete "$R8\Uninstall.exe"
  RMDir "$R8"
FunctionEnd

Section "$(NameOrbelin)" SecOrbelin
  SectionIn RO
  Push $INSTDIR
  Call RefuseWhileRunning
  Call RemoveInstalled
  !include "${STAGE}/Orbelin.files.nsh"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "${STARTMENU}"
  SetOutPath "$INSTDIR"
  CreateShortCut "${STARTMENU}\Orbelin.lnk" "$INSTDIR\Orbelin.exe" "" "$INSTDIR\Orbelin.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutOrbelin)"
SectionEnd

Section "$(NameVBoard)" SecVBoard
  !include "${STAGE}/VBoard.files.nsh"
  SetOutPath "$INSTDIR"
  CreateShortCut "${STARTMENU}\Virtual board.lnk" "$INSTDIR\vboard.exe" "--board 0" "$INSTDIR\vboard.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutVBoard)"
SectionEnd

Section /o "$(NameSdk)" SecSdk
  !include "${STAGE}/SDK.files.nsh"
SectionEnd

Section "-Register"
  StrCpy $0 0
  ${ForEach} $1 ${SecOrbelin} ${SecSdk} + 1
    ${If} ${SectionIsSelected} $1
      SectionGetSize $1 $2
      IntOp $0 $0 + $2
    ${EndIf}
  ${Next}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "Orbelin ${VERSION} (${BITS})"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\Orbelin.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecOrbelin} "$(DescOrbelin)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVBoard} "$(DescVBoard)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecSdk} "$(DescSdk)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; (after the sections: it selects them by their ids)
Function .onInit
  ${GetParameters} $R0
  StrCpy $PerMachine 0
  UserInfo::GetAccountType
  Pop $0
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $1
  ${If} ${Errors}
  ${AndIf} $0 == "Admin"
    StrCpy $PerMachine 1
  ${EndIf}
  ${If} $PerMachine = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ; /D= set $INSTDIR already; else the folder of the installed one, else
  ; the default.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" InstallLocation
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $PerMachine = 1
      StrCpy $INSTDIR "$PROGRAMFILES\Orbelin"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Orbelin"
    ${EndIf}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/SDK" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecSdk}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NOVBOARD" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecVBoard}
  ${EndIf}
FunctionEnd

; All users' when HKLM's entry names this folder, else the user's own.
Function un.onInit
  SetShellVarContext all
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
  ${If} $0 != $INSTDIR
    SetShellVarContext current
  ${EndIf}
  Push $INSTDIR
  Call un.RefuseWhileRunning
FunctionEnd

Section "Uninstall"
  ; Again: one may have started while the confirmation page was open.
  Push $INSTDIR
  Call un.RefuseWhileRunning
  Delete "${STARTMENU}\Orbelin.lnk"
  Delete "${STARTMENU}\Virtual board.lnk"
  RMDir "${STARTMENU}"
  !include "${STAGE}/SDK.remove.nsh"
  !include "${STAGE}/VBoard.remove.nsh"
  !include "${STAGE}/Orbelin.remove.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
