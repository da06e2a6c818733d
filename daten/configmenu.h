// The configuration menu (with -c) and its commands.
#pragma once

// Appends the configuration menu and sets its marks.
void SetUpConfigMenu();

// Its commands: choosing the exercise directory, asking for the print
// destination, reading the local configuration file again.
void ChooseVMTDir();
void AskPrintDestination();
void LoadLocalConfig();
