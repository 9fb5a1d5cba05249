#version 300 es
// UI vertices are screen pixels, the projection mapping the display onto clip space; those of
// world-space canvases are world positions (with their depth) and the camera's projection.
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in float a_Depth;

uniform mat4 mooble_MatrixMVP;

out vec2 v_Uv;
out vec4 v_Color;

void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = mooble_MatrixMVP * vec4(a_Position, a_Depth, 1.0);
}
