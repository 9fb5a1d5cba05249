#version 300 es
// The painted layer a part's material shows: the strokes of the draw texture it follows.
precision mediump float;

uniform sampler2D _Draw;

in vec2 v_Uv;
out vec4 fragColor;

void main() {
    fragColor = texture(_Draw, v_Uv);
}
