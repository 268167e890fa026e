// The window host's SDL2, loaded at run time (host/runtime_library.h): a
// program links no SDL2, and SDL2 with the desktop's libraries under it is
// mapped only when the window host opens. Included in place of <SDL.h> by
// the window host's code: every SDL function it calls goes through the
// table below, under its own name. A function the host comes to call is
// added to VYX_SDL_FUNCTIONS and given its #define; without them the build
// fails at the link, naming it.
#pragma once
#include <SDL.h>

#include <string>

#define VYX_SDL_FUNCTIONS(X) \
    X(CreateRenderer) \
    X(CreateTexture) \
    X(CreateWindow) \
    X(DestroyRenderer) \
    X(DestroyTexture) \
    X(DestroyWindow) \
    X(GetCurrentDisplayMode) \
    X(GetDisplayUsableBounds) \
    X(GetError) \
    X(GetHint) \
    X(GetMouseState) \
    X(GetRendererOutputSize) \
    X(GetWindowFlags) \
    X(GetWindowSurface) \
    X(InitSubSystem) \
    X(LockSurface) \
    X(PollEvent) \
    X(PushEvent) \
    X(QuitSubSystem) \
    X(RegisterEvents) \
    X(RenderClear) \
    X(RenderCopy) \
    X(RenderPresent) \
    X(SetHint) \
    X(SetRenderDrawColor) \
    X(SetWindowMinimumSize) \
    X(SetWindowSize) \
    X(ShowCursor) \
    X(ShowWindow) \
    X(StopTextInput) \
    X(UnlockSurface) \
    X(UpdateTexture) \
    X(UpdateWindowSurface) \
    X(UpdateWindowSurfaceRects) \
    X(WaitEvent) \
    X(WaitEventTimeout)

namespace vyx::host::sdl {

// The SDL2 functions the window host calls, as pointers.
struct Api {
#define VYX_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    VYX_SDL_FUNCTIONS(VYX_SDL_POINTER)
#undef VYX_SDL_POINTER
};

// The table, filled by load().
extern Api api;

// Loads SDL2 and fills the table, once; true when every function was found.
// Otherwise `why` says what is missing ("SDL2 cannot be loaded (...)"), and
// the window host is not offered.
bool load(std::string& why);

}  // namespace vyx::host::sdl

#ifndef VYX_SDL_API_TABLE
#define SDL_CreateRenderer (::vyx::host::sdl::api.CreateRenderer)
#define SDL_CreateTexture (::vyx::host::sdl::api.CreateTexture)
#define SDL_CreateWindow (::vyx::host::sdl::api.CreateWindow)
#define SDL_DestroyRenderer (::vyx::host::sdl::api.DestroyRenderer)
#define SDL_DestroyTexture (::vyx::host::sdl::api.DestroyTexture)
#define SDL_DestroyWindow (::vyx::host::sdl::api.DestroyWindow)
#define SDL_GetCurrentDisplayMode (::vyx::host::sdl::api.GetCurrentDisplayMode)
#define SDL_GetDisplayUsableBounds (::vyx::host::sdl::api.GetDisplayUsableBounds)
#define SDL_GetError (::vyx::host::sdl::api.GetError)
#define SDL_GetHint (::vyx::host::sdl::api.GetHint)
#define SDL_GetMouseState (::vyx::host::sdl::api.GetMouseState)
#define SDL_GetRendererOutputSize (::vyx::host::sdl::api.GetRendererOutputSize)
#define SDL_GetWindowFlags (::vyx::host::sdl::api.GetWindowFlags)
#define SDL_GetWindowSurface (::vyx::host::sdl::api.GetWindowSurface)
#define SDL_InitSubSystem (::vyx::host::sdl::api.InitSubSystem)
#define SDL_LockSurface (::vyx::host::sdl::api.LockSurface)
#define SDL_PollEvent (::vyx::host::sdl::api.PollEvent)
#define SDL_PushEvent (::vyx::host::sdl::api.PushEvent)
#define SDL_QuitSubSystem (::vyx::host::sdl::api.QuitSubSystem)
#define SDL_RegisterEvents (::vyx::host::sdl::api.RegisterEvents)
#define SDL_RenderClear (::vyx::host::sdl::api.RenderClear)
#define SDL_RenderCopy (::vyx::host::sdl::api.RenderCopy)
#define SDL_RenderPresent (::vyx::host::sdl::api.RenderPresent)
#define SDL_SetHint (::vyx::host::sdl::api.SetHint)
#define SDL_SetRenderDrawColor (::vyx::host::sdl::api.SetRenderDrawColor)
#define SDL_SetWindowMinimumSize (::vyx::host::sdl::api.SetWindowMinimumSize)
#define SDL_SetWindowSize (::vyx::host::sdl::api.SetWindowSize)
#define SDL_ShowCursor (::vyx::host::sdl::api.ShowCursor)
#define SDL_ShowWindow (::vyx::host::sdl::api.ShowWindow)
#define SDL_StopTextInput (::vyx::host::sdl::api.StopTextInput)
#define SDL_UnlockSurface (::vyx::host::sdl::api.UnlockSurface)
#define SDL_UpdateTexture (::vyx::host::sdl::api.UpdateTexture)
#define SDL_UpdateWindowSurface (::vyx::host::sdl::api.UpdateWindowSurface)
#define SDL_UpdateWindowSurfaceRects (::vyx::host::sdl::api.UpdateWindowSurfaceRects)
#define SDL_WaitEvent (::vyx::host::sdl::api.WaitEvent)
#define SDL_WaitEventTimeout (::vyx::host::sdl::api.WaitEventTimeout)
#endif
