#version 300 es
// Rooms and furniture: the albedo (main texture times colour and vertex colour) under a soft,
// wrapped diffuse from the directional light and up to four point lights, over a little light
// from everywhere so that corners facing away stay readable.
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;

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

const float kAmbient = 0.2;
const float kWrap = 0.5;

float Diffuse(vec3 normal, vec3 toLight) {
    return max((dot(normal, toLight) + kWrap) / (1.0 + kWrap), 0.0);
}

void main() {
    vec3 normal = normalize(v_Normal);
    vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;

    vec3 light = vec3(kAmbient) + mooble_LightColor.rgb * Diffuse(normal, normalize(mooble_LightDirection.xyz));
    for (int i = 0; i < mooble_PointLightCount; ++i) {
        vec3 offset = mooble_PointLightPosition[i].xyz - v_WorldPosition;
        float range = mooble_PointLightPosition[i].w;
        float fade = clamp(1.0 - dot(offset, offset) / (range * range), 0.0, 1.0);
        light += mooble_PointLightColor[i].rgb * (fade * fade) * Diffuse(normal, normalize(offset));
    }
    fragColor = vec4(albedo.rgb * light, albedo.a);
}
