#version 300 es
// Shared by the unlit shaders: object to clip space, UVs through the texture's scale and offset.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;

uniform mat4 mooble_MatrixMVP;
uniform vec4 _MainTex_ST;

out vec2 v_Uv;
out vec4 v_Color;

void main() {
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = mooble_MatrixMVP * vec4(a_Position, 1.0);
}
