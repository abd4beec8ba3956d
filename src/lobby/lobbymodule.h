#pragma once
namespace lt {
// Registers the lobby screen Select_Main as the screen module "select_tb".
void registerLobbyModule();
}  // namespace lt
