// Shared by every shader: frame uniforms, lighting, shadows, fog and the dissolve mask.
// Written for GLSL 3.30 core and GLSL ES 3.00 alike (the version line is added by the engine).

uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform float u_time;

uniform vec3 u_lightDir;       // the direction the light travels
uniform vec3 u_lightColor;     // colour times intensity
uniform vec3 u_ambient;
uniform vec4 u_fog;            // rgb colour, a density (0: no fog)
uniform mat4 u_shadowMatrix;
uniform float u_shadowStrength;  // 0: no shadows
uniform vec2 u_shadowTexel;

uniform float u_dissolve;      // fragments with noise at or above it are cut away
uniform vec4 u_dissolveEdgeColor;
uniform float u_dissolveEdgeWidth;
uniform float u_dissolveScale;

// Drawn instanced (FERRO_INSTANCED): every instance brings its own model and normal matrices
// and its own colour, read in place of u_model, u_normalMatrix and _Color.
#ifdef FERRO_INSTANCED
#ifdef VERTEX
in vec4 a_model0;
in vec4 a_model1;
in vec4 a_model2;
in vec4 a_model3;
in vec3 a_normalMatrix0;
in vec3 a_normalMatrix1;
in vec3 a_normalMatrix2;
in vec4 a_instanceColor;
flat out vec4 v_instanceColor;
#define MODEL_MATRIX mat4(a_model0, a_model1, a_model2, a_model3)
#define NORMAL_MATRIX mat3(a_normalMatrix0, a_normalMatrix1, a_normalMatrix2)
#define PASS_INSTANCE_COLOR() v_instanceColor = a_instanceColor
#else
flat in vec4 v_instanceColor;
#define MATERIAL_COLOR v_instanceColor
#endif
#else
#define MODEL_MATRIX u_model
#define NORMAL_MATRIX mat3(u_normalMatrix)
#define PASS_INSTANCE_COLOR()
#define MATERIAL_COLOR _Color
#endif

// The shadow map position of a lit surface: the light's matrix is affine, so the position
// interpolates exactly from the vertices.
#if defined(FERRO_SHADOW_TAPS) && FERRO_SHADOW_TAPS > 0
#ifdef VERTEX
out vec3 v_shadowPos;
void ShadowCoordinates(vec3 worldPos, vec3 normal) {
  vec4 sp = u_shadowMatrix * vec4(worldPos + normalize(normal) * 0.04, 1.0);
  v_shadowPos = sp.xyz / sp.w;
}
#else
in vec3 v_shadowPos;
#endif
#else
#define ShadowCoordinates(worldPos, normal)
#endif

#ifdef FRAGMENT
uniform sampler2DShadow u_shadowMap;

float ferroHash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float ferroValueNoise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  float a = mix(ferroHash(i + vec3(0.0, 0.0, 0.0)), ferroHash(i + vec3(1.0, 0.0, 0.0)), f.x);
  float b = mix(ferroHash(i + vec3(0.0, 1.0, 0.0)), ferroHash(i + vec3(1.0, 1.0, 0.0)), f.x);
  float c = mix(ferroHash(i + vec3(0.0, 0.0, 1.0)), ferroHash(i + vec3(1.0, 0.0, 1.0)), f.x);
  float d = mix(ferroHash(i + vec3(0.0, 1.0, 1.0)), ferroHash(i + vec3(1.0, 1.0, 1.0)), f.x);
  return mix(mix(a, b, f.y), mix(c, d, f.y), f.z);
}

// Noise in 0 … 1.
float ferroNoise(vec3 p) {
  float n = 0.5 * ferroValueNoise(p) + 0.25 * ferroValueNoise(p * 2.03 + vec3(1.7)) +
            0.125 * ferroValueNoise(p * 4.01 + vec3(3.1));
  return clamp(n / 0.875, 0.0, 0.999);
}

// The object-space position the dissolve noise is read at (only passed on when dissolving).
#ifdef FERRO_DISSOLVE
#define DISSOLVE_POS v_objectPos
#else
#define DISSOLVE_POS vec3(0.0)
#endif

// Cuts the fragment away where the noise passes the dissolve value and lights the edge.
// Compiled in only for renderers under a dissolve overlay (FERRO_DISSOLVE), so that every
// other draw keeps early depth testing.
vec3 ApplyDissolve(vec3 color, vec3 objectPos) {
#ifndef FERRO_DISSOLVE
  return color;
#else
  if (u_dissolve > 1.0 + u_dissolveEdgeWidth) return color;
  float n = ferroNoise(objectPos * u_dissolveScale);
  if (n >= u_dissolve) discard;
  float edge = 1.0 - smoothstep(0.0, max(u_dissolveEdgeWidth, 1e-4), u_dissolve - n);
  return mix(color, u_dissolveEdgeColor.rgb * 1.6, edge);
#endif
}

float ShadowTap(vec3 c, vec2 offset) {
  return texture(u_shadowMap, vec3(c.xy + offset * u_shadowTexel, c.z));
}

// The filter is chosen when compiling (FERRO_SHADOW_TAPS 0, 1, 4 or 9): software
// rasterisers run every side of a branch, so a run-time choice would pay for all of them.
// The map coordinates come from the vertex stage (see ShadowCoordinates).
float ShadowFactor() {
#if !defined(FERRO_SHADOW_TAPS) || FERRO_SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 c = v_shadowPos;
#if FERRO_SHADOW_TAPS == 1
  float lit = ShadowTap(c, vec2(0.0));
#elif FERRO_SHADOW_TAPS == 4
  float lit = 0.25 * (ShadowTap(c, vec2(-0.75, -0.75)) + ShadowTap(c, vec2(0.75, -0.75)) +
                      ShadowTap(c, vec2(-0.75, 0.75)) + ShadowTap(c, vec2(0.75, 0.75)));
#else
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += ShadowTap(c, vec2(float(x), float(y)) * 1.25);
  lit /= 9.0;
#endif
  // Outside the shadow map: lit.
  float inside = step(0.0, c.x) * step(c.x, 1.0) * step(0.0, c.y) * step(c.y, 1.0) * step(c.z, 1.0);
  return mix(1.0, lit, u_shadowStrength * inside);
#endif
}

// Without FERRO_NO_SPECULAR: a highlight by gloss (none at 0).
vec3 Shade(vec3 albedo, vec3 n, vec3 worldPos, float gloss) {
  vec3 l = -u_lightDir;
  float ndl = max(dot(n, l), 0.0);
  float shadow = ShadowFactor();
#ifdef FERRO_NO_SPECULAR
  return albedo * (u_ambient + u_lightColor * ndl * shadow);
#else
  vec3 v = normalize(u_cameraPos - worldPos);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss * ndl;
  return albedo * (u_ambient + u_lightColor * ndl * shadow) + u_lightColor * specular * shadow * 0.5;
#endif
}

vec3 ApplyFog(vec3 color, vec3 worldPos) {
#ifdef FERRO_NO_FOG
  return color;
#else
  if (u_fog.a <= 0.0) return color;
  vec3 d = worldPos - u_cameraPos;
  float f = exp2(dot(d, d) * (u_fog.a * u_fog.a * -1.442695));
  return mix(u_fog.rgb, color, f);
#endif
}
#endif
