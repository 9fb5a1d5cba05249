#version 300 es
// The blurred backdrop of modals: what was drawn behind the graphic, blurred over about _Size
// pixels and tinted by _Color. The blur reads the backdrop's smaller copies (one level per
// doubling of the size) through a 3 x 3 tent, so its cost does not grow with the size.
precision mediump float;

uniform sampler2D _MainTex;
uniform sampler2D mooble_BackdropTexture;
uniform vec4 _Color;
uniform float _Size;
uniform float mooble_AlphaClip;

in vec2 v_Uv;
in vec4 v_Color;
out vec4 fragColor;

vec3 Backdrop(vec2 uv, float lod) {
    return textureLod(mooble_BackdropTexture, uv, lod).rgb;
}

void main() {
    vec2 size = vec2(textureSize(mooble_BackdropTexture, 0));
    vec2 uv = gl_FragCoord.xy / size;
    float radius = max(_Size, 0.0);
    vec3 blurred;
    if (radius < 0.5) {
        blurred = Backdrop(uv, 0.0);
    } else {
        // One level above the radius: its texels span the blur, the tent smooths their steps.
        float lod = log2(radius) + 1.0;
        vec2 d = vec2(radius) / size;
        blurred = Backdrop(uv, lod) * 4.0;
        blurred += (Backdrop(uv + vec2(d.x, 0.0), lod) + Backdrop(uv - vec2(d.x, 0.0), lod) +
                    Backdrop(uv + vec2(0.0, d.y), lod) + Backdrop(uv - vec2(0.0, d.y), lod)) * 2.0;
        blurred += Backdrop(uv + d, lod) + Backdrop(uv - d, lod) + Backdrop(uv + vec2(d.x, -d.y), lod) +
                   Backdrop(uv + vec2(-d.x, d.y), lod);
        blurred /= 16.0;
    }
    float alpha = _Color.a * v_Color.a * texture(_MainTex, v_Uv).a;
    fragColor = vec4(blurred * _Color.rgb * v_Color.rgb, alpha);
    if (fragColor.a <= mooble_AlphaClip) discard;
}
