// The glTF library's code, once for the generator and its tests (built without its picture
// reading and writing, see CMakeLists.txt).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
