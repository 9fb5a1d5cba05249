#include "rendering/gl/egl_context.h"

#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <string_view>

namespace Engine::Gl {

namespace {
constexpr const char* kPackages = "install the Debian packages libegl1, libgles2 and libgl1-mesa-dri";

[[noreturn]] void Fail(const std::string& what) {
    throw GraphicsUnavailableException("Graphics unavailable: " + what + "; " + kPackages + ".");
}

bool HasExtension(const char* extensions, const char* name) {
    if (!extensions) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// Mesa unloads its driver at eglTerminate, so reports made at exit (the sanitizer builds' leak
// check) could not name it. Keeping the loaded drivers in memory lets them.
void PinDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

std::string ErrorText() {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(" (EGL error ") + code + ")";
}
}  // namespace

EglHeadlessContext::EglHeadlessContext(GraphicsDevice::Version version) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        Fail("the EGL library offers no surfaceless platform (EGL_MESA_platform_surfaceless)");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) Fail("the EGL library lacks eglGetPlatformDisplayEXT");

    _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (_display == EGL_NO_DISPLAY || !eglInitialize(_display, &major, &minor)) {
        _display = EGL_NO_DISPLAY;
        Fail("no EGL driver for the surfaceless display" + ErrorText());
    }
    PinDrivers();
    try {
        if (!HasExtension(eglQueryString(_display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
            Fail(
                "the EGL driver cannot make a context current without a surface "
                "(EGL_KHR_surfaceless_context)");
        if (!eglBindAPI(EGL_OPENGL_ES_API)) Fail("the EGL driver offers no OpenGL ES" + ErrorText());

        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                           EGL_DONT_CARE, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configs = 0;
        if (!eglChooseConfig(_display, configAttributes, &config, 1, &configs) || configs < 1)
            Fail("the EGL driver has no configuration for OpenGL ES 3" + ErrorText());

        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, version.major,
                                            EGL_CONTEXT_MINOR_VERSION, version.minor, EGL_NONE};
        _context = eglCreateContext(_display, config, EGL_NO_CONTEXT, contextAttributes);
        const std::string wanted =
            "OpenGL ES " + std::to_string(version.major) + "." + std::to_string(version.minor);
        if (_context == EGL_NO_CONTEXT)
            Fail("the EGL driver cannot make an " + wanted + " context" + ErrorText());
        if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context))
            Fail("the " + wanted + " context cannot be made current" + ErrorText());
    } catch (...) {
        if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
        eglTerminate(_display);
        throw;
    }
}

EglHeadlessContext::~EglHeadlessContext() {
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
    eglTerminate(_display);
    eglReleaseThread();
}

}  // namespace Engine::Gl

// The sanitizer builds' leak check: Mesa keeps a few small allocations of a failed context
// creation for the life of the process, and libdbus (which SDL's window opens for the screensaver
// and input methods) its connection's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libdbus-1.so\n";
}

// The sanitizer runtime of GCC 13 and older takes some of Mesa's dynamic TLS blocks for an old glibc
// layout by chance of their address, and its leak check then crashes reading the range it made up;
// without its __tls_get_addr hook it scans only what it can trust.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
