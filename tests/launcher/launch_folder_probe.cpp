// The launcher's folder rules alone, in a process of their own, since they change the working
// folder: enters the folder that $KORVO_SETTINGS_DIR and $HOME give and prints the working folder
// then; a refusal prints its message on stderr and ends with code 1. It links no toolkit.

#include "launcher/launch_folder.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

int main() {
    try {
        launcher::EnterLaunchFolder(std::getenv("KORVO_SETTINGS_DIR"), std::getenv("HOME"));
    } catch (const std::exception& error) {
        std::cerr << error.what();
        return 1;
    }
    std::cout << std::filesystem::current_path().string();
    return 0;
}
