// The dissolve overlay: the ball's cover. Every pass of its renderer is cut by the same
// noise (see ApplyDissolve), so at _Dissolve 1.5 the skin drawn after it shows in full and
// at 0 nothing of the ball is left; between, a glowing noisy edge eats it away.
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
#ifdef FERRO_DISSOLVE
in vec3 v_objectPos;
#endif
out vec4 fragColor;

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;

void main() {
  vec4 albedo = MATERIAL_COLOR * texture(_MainTex, v_uv);
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = Shade(albedo.rgb, n, v_worldPos, _Glossiness);
  c = ApplyDissolve(c, DISSOLVE_POS);
  fragColor = vec4(ApplyFog(c, v_worldPos), 1.0);
}
