#version 300 es
// A painted part: the main texture through its scale and offset; the painted layer and the mask
// cover the mesh's texture coordinates as they are.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec3 a_Normal;

uniform mat4 mooble_MatrixMVP;
uniform mat4 mooble_NormalMatrix;
uniform vec4 _MainTex_ST;

out vec2 v_Uv;
out vec2 v_PaintUv;
out vec4 v_Color;
out vec3 v_Normal;

void main() {
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_PaintUv = a_Uv;
    v_Color = a_Color;
    v_Normal = (mooble_NormalMatrix * vec4(a_Normal, 0.0)).xyz;
    gl_Position = mooble_MatrixMVP * vec4(a_Position, 1.0);
}
