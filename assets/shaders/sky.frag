// The gradient sky: bottom colour below the horizon, horizon colour at it, top colour above.
in vec2 v_uv;
out vec4 fragColor;

uniform mat4 u_invViewProj;
uniform vec4 u_skyTop;
uniform vec4 u_skyHorizon;
uniform vec4 u_skyBottom;
uniform float u_skyExponent;

void main() {
  vec4 far = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
  vec3 c;
  if (dir.y >= 0.0) c = mix(u_skyHorizon.rgb, u_skyTop.rgb, pow(dir.y, max(u_skyExponent, 0.01)));
  else c = mix(u_skyHorizon.rgb, u_skyBottom.rgb, pow(-dir.y, 0.5));
  fragColor = vec4(c, 1.0);
}
