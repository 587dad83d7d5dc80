// The post-processing chain in one pass: motion blur, depth of field, colour adjustment,
// vignette. Each effect is compiled in only when its volume is active (FERRO_MOTION_BLUR,
// FERRO_DEPTH_OF_FIELD, FERRO_COLOR_ADJUST, FERRO_VIGNETTE).
in vec2 v_uv;
out vec4 fragColor;

uniform sampler2D u_scene;
uniform sampler2D u_depth;
uniform vec2 u_texel;          // one scene pixel in uv
uniform vec2 u_clip;           // near, far
uniform mat4 u_invViewProj;
uniform mat4 u_prevViewProj;

uniform float u_motionBlur;    // intensity, 0: off
uniform float u_motionClamp;
uniform vec4 u_dof;            // focus distance, aperture, focal length, max blur in pixels; w 0: off
uniform float u_exposure;      // stops
uniform float u_contrast;      // -100 … 100
uniform vec4 u_colorFilter;
uniform float u_hueShift;      // degrees
uniform float u_saturation;    // -100 … 100
uniform vec4 u_vignetteColor;
uniform vec4 u_vignette;       // centre x, y, intensity, smoothness
uniform float u_aspect;

float LinearDepth(vec2 uv) {
  float z = texture(u_depth, uv).r * 2.0 - 1.0;
  float n = u_clip.x, f = u_clip.y;
  return 2.0 * n * f / (f + n - z * (f - n));
}

vec3 HueShift(vec3 c, float degrees) {
  const mat3 toYiq = mat3(0.299, 0.596, 0.211, 0.587, -0.274, -0.523, 0.114, -0.322, 0.312);
  const mat3 toRgb = mat3(1.0, 1.0, 1.0, 0.956, -0.272, -1.106, 0.621, -0.647, 1.703);
  vec3 yiq = toYiq * c;
  float a = radians(degrees);
  float cs = cos(a), sn = sin(a);
  yiq.yz = vec2(yiq.y * cs - yiq.z * sn, yiq.y * sn + yiq.z * cs);
  return toRgb * yiq;
}

void main() {
  vec2 uv = v_uv;
  vec3 c = texture(u_scene, uv).rgb;

#ifdef FERRO_MOTION_BLUR
  {
    float z = texture(u_depth, uv).r * 2.0 - 1.0;
    vec4 world = u_invViewProj * vec4(uv * 2.0 - 1.0, z, 1.0);
    world /= world.w;
    vec4 prev = u_prevViewProj * world;
    vec2 prevUv = prev.xy / prev.w * 0.5 + 0.5;
    vec2 velocity = (uv - prevUv) * u_motionBlur;
    float len = length(velocity);
    if (len > u_motionClamp) velocity *= u_motionClamp / len;
    vec3 sum = c;
    for (int i = 1; i < 8; ++i) sum += texture(u_scene, uv - velocity * (float(i) / 7.0 - 0.5)).rgb;
    c = sum / 8.0;
  }
#endif

#ifdef FERRO_DEPTH_OF_FIELD
  {
    float d = LinearDepth(uv);
    float focus = max(u_dof.x, 0.01);
    float amount = clamp(abs(d - focus) / max(d, 0.01) * u_dof.z / (max(u_dof.y, 0.1) * 10.0), 0.0, 1.0);
    float radius = amount * u_dof.w;
    if (radius > 0.5) {
      vec3 sum = c;
      float weight = 1.0;
      for (int i = 0; i < 12; ++i) {
        float r = sqrt((float(i) + 0.5) / 12.0) * radius;
        float a = float(i) * 2.39996;
        vec2 o = vec2(cos(a), sin(a)) * r * u_texel;
        sum += texture(u_scene, uv + o).rgb;
        weight += 1.0;
      }
      c = sum / weight;
    }
  }
#endif

#ifdef FERRO_COLOR_ADJUST
  {
    c *= exp2(u_exposure);
    c *= u_colorFilter.rgb;
    c = HueShift(c, u_hueShift);
    c = (c - 0.5) * (1.0 + u_contrast / 100.0) + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, 1.0 + u_saturation / 100.0);
    c = max(c, vec3(0.0));
  }
#endif

#ifdef FERRO_VIGNETTE
  {
    vec2 d = (uv - u_vignette.xy) * vec2(u_aspect, 1.0);
    float dist = length(d) * 1.4142 / max(u_aspect, 1.0);
    float v = smoothstep(1.0 - u_vignette.w, 1.0 + u_vignette.w * 0.5, dist * (0.6 + u_vignette.z));
    c = mix(c, u_vignetteColor.rgb, clamp(v * u_vignette.z * 1.6, 0.0, 1.0));
  }
#endif

  fragColor = vec4(c, 1.0);
}
