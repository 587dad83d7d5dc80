// The gradient sky: bottom colour below the horizon, horizon colour at it, top colour above.
// The curve is baked into a strip by the height of the view direction, so a pixel costs one
// square root and one lookup.
in vec2 v_uv;
in vec3 v_ray;
out vec4 fragColor;

uniform sampler2D u_skyGradient;

void main() {
  float y = v_ray.y * inversesqrt(dot(v_ray, v_ray));
  fragColor = vec4(texture(u_skyGradient, vec2(y * 0.5 + 0.5, 0.5)).rgb, 1.0);
}
