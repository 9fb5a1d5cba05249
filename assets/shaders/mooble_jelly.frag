#version 300 es
// Soft toon lighting: two tones (lit colour, shade colour) blended over a narrow band around the
// terminator, a small soft highlight, and a rim light on the edges facing away from the camera.
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ShadeColor;
uniform vec4 _RimColor;
uniform float _RimPower;
uniform float _ToonThreshold;
uniform float _ToonSoftness;
uniform float _Glossiness;

uniform vec4 mooble_CameraPosition;
uniform vec4 mooble_LightDirection;
uniform vec4 mooble_LightColor;
uniform int mooble_PointLightCount;
uniform vec4 mooble_PointLightPosition[4];
uniform vec4 mooble_PointLightColor[4];

in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_Normal;
in vec3 v_WorldPosition;
out vec4 fragColor;

void main() {
    vec3 normal = normalize(v_Normal);
    vec3 toLight = normalize(mooble_LightDirection.xyz);
    vec3 toEye = normalize(mooble_CameraPosition.xyz - v_WorldPosition);
    vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;

    float softness = max(_ToonSoftness, 0.001);
    float lit = smoothstep(_ToonThreshold - softness, _ToonThreshold + softness, dot(normal, toLight));
    vec3 light = mooble_LightColor.rgb;
    // Without a light (black) the whole body is in shade.
    lit *= step(0.0001, dot(light, vec3(1.0)));
    vec3 tone = mix(albedo.rgb * _ShadeColor.rgb, albedo.rgb * light, lit);

    // Point lights add their own lit band, fading smoothly to nothing at their range.
    for (int i = 0; i < mooble_PointLightCount; ++i) {
        vec3 offset = mooble_PointLightPosition[i].xyz - v_WorldPosition;
        float range = mooble_PointLightPosition[i].w;
        float fade = clamp(1.0 - dot(offset, offset) / (range * range), 0.0, 1.0);
        float band = smoothstep(_ToonThreshold - softness, _ToonThreshold + softness,
                                dot(normal, normalize(offset)));
        tone += albedo.rgb * mooble_PointLightColor[i].rgb * (fade * fade * band);
    }

    float specular = pow(max(dot(normal, normalize(toLight + toEye)), 0.0), max(_Glossiness, 1.0));
    tone += light * smoothstep(0.45, 0.55, specular) * 0.25 * lit;

    // Clamped: in medium precision the dot product of two unit vectors can pass 1, and pow of a
    // negative base is undefined (black specks where the body faces the camera).
    float rim = pow(clamp(1.0 - dot(normal, toEye), 0.0, 1.0), max(_RimPower, 0.01));
    tone += _RimColor.rgb * _RimColor.a * rim;

    fragColor = vec4(tone, albedo.a);
}
