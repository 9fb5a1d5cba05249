#version 300 es
// A custom render texture's initial content: its initialisation texture times its colour.
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_Uv;
out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_Uv) * _Color;
}
