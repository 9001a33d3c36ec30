/*
 * Each call forwards to the current engine, so the quit request and the target frame rate belong
 * to that engine, not to the process.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Engine.h"

namespace platform {

void Application::Quit() {
    Engine::Current().RequestQuit();
}
bool Application::IsQuitRequested() {
    return Engine::Current().QuitRequested();
}
int Application::TargetFrameRate() {
    return Engine::Current().Clock().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Engine::Current().Clock().targetFrameRate = framesPerSecond;
}

}  // namespace platform
