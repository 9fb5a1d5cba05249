#version 300 es
// The lit shaders (the jelly body, rooms and furniture): world-space normal and position for the
// lighting in the fragment shader.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec3 a_Normal;

uniform mat4 mooble_MatrixMVP;
uniform mat4 mooble_ObjectToWorld;
uniform mat4 mooble_NormalMatrix;
uniform vec4 _MainTex_ST;

out vec2 v_Uv;
out vec4 v_Color;
out vec3 v_Normal;
out vec3 v_WorldPosition;

void main() {
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_Normal = (mooble_NormalMatrix * vec4(a_Normal, 0.0)).xyz;
    v_WorldPosition = (mooble_ObjectToWorld * vec4(a_Position, 1.0)).xyz;
    gl_Position = mooble_MatrixMVP * vec4(a_Position, 1.0);
}
