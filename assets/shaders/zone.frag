// A see-through volume in the colour of _Color, brighter at its silhouette.
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
#ifdef FERRO_DISSOLVE
in vec3 v_objectPos;
#endif
out vec4 fragColor;

uniform vec4 _Color;

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_cameraPos - v_worldPos);
  float rim = 1.0 - abs(dot(n, v));
  float a = clamp(MATERIAL_COLOR.a * (0.7 + 0.6 * rim), 0.0, 1.0);
  vec3 c = MATERIAL_COLOR.rgb * (0.85 + 0.3 * rim);
  fragColor = vec4(ApplyFog(c, v_worldPos), a);
}
