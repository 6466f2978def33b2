@echo off
rem Sample command.bat for korvo_settings.
rem korvo_settings writes settings.xml into its own folder and then starts this file from there.
rem This copies settings.xml into the folder where the game keeps its settings. Open this file in
rem Notepad and set the GAME_FOLDER line below to that folder; nothing else needs changing.
rem
rem Primer command.bat dlya korvo_settings. Programma zapisyvaet settings.xml v svoyu papku i
rem zapuskaet etot fail ottuda. On kopiruet settings.xml v papku, gde igra khranit nastroiki.
rem Otkroite etot fail v Bloknote i ukazhite etu papku v stroke GAME_FOLDER nizhe.
setlocal
rem Lets the GAME_FOLDER line hold Russian letters when Notepad saves this file as UTF-8.
chcp 65001 >nul

rem ===== ADJUST THIS LINE / IZMENITE ETU STROKU: the game's settings folder / papka nastroek igry
set "GAME_FOLDER=%USERPROFILE%\Documents\Korvo"
rem If Defender's Controlled folder access blocks the copy into Documents (its notice names the
rem program it blocked), allow that program in Windows Security: Virus and threat protection,
rem Ransomware protection, Allow an app through Controlled folder access.
rem Esli "Kontroliruemyi dostup k papkam" ne daet skopirovat fail v Dokumenty, razreshite
rem programmu iz ego uvedomleniya v "Bezopasnost Windows".
rem =====

set "SOURCE=%~dp0settings.xml"
set "TARGET=%GAME_FOLDER%\settings.xml"
rem Labels rather than ( ) blocks: a folder such as "Program Files (x86)" would end a block early.
if not exist "%SOURCE%" goto no_source
if not exist "%GAME_FOLDER%\" goto no_folder
copy /y "%SOURCE%" "%TARGET%" >nul
if errorlevel 1 goto copy_failed
rem copy can report success without writing the file, so compare the bytes.
fc /b "%SOURCE%" "%TARGET%" >nul
if errorlevel 1 goto copy_failed

echo OK: settings.xml copied to "%GAME_FOLDER%".
echo GOTOVO: settings.xml skopirovan v papku "%GAME_FOLDER%".
rem Windows' start runs this file in "cmd /K", whose window stays open unless the file ends
rem cmd itself: exit, not exit /b, closes it after the key press.
pause
exit 0

:no_source
echo ERROR: "%SOURCE%" does not exist. Press Save in korvo_settings first.
echo OSHIBKA: net faila "%SOURCE%". Snachala nazhmite "Sokhranit" v korvo_settings.
goto failed

:no_folder
echo ERROR: the folder "%GAME_FOLDER%" does not exist.
echo Open command.bat in Notepad and set the GAME_FOLDER line to the game's settings folder.
echo OSHIBKA: papki "%GAME_FOLDER%" net.
echo Otkroite command.bat v Bloknote i ukazhite v stroke GAME_FOLDER papku nastroek igry.
goto failed

:copy_failed
echo ERROR: settings.xml was NOT copied to "%GAME_FOLDER%".
echo Is settings.xml there read-only, or is the game running? Fix that and save again.
echo OSHIBKA: settings.xml NE skopirovan v papku "%GAME_FOLDER%".
echo Mozhet byt, tam settings.xml tolko dlya chteniya ili igra zapushchena? Ispravte i sokhranite snova.
goto failed

:failed
pause
exit 1
