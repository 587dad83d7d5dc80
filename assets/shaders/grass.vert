// Grass blades bend away from the ball at _playerPos, more the higher the vertex, and sway.
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
#ifdef FERRO_DISSOLVE
out vec3 v_objectPos;  // the dissolve noise follows the object
#endif
out float v_height;

uniform vec4 _playerPos;
uniform float _BendRadius;
uniform float _BendStrength;

void main() {
  vec4 wp = MODEL_MATRIX * vec4(a_position, 1.0);
  vec3 base = (MODEL_MATRIX * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  float h = max(wp.y - base.y, 0.0);
  vec2 d = wp.xz - _playerPos.xz;
  float dist = length(d);
  float radius = max(_BendRadius, 1e-3);
  float near = 1.0 - smoothstep(0.0, radius, dist);
  float level = 1.0 - smoothstep(radius, radius * 2.5, abs(base.y - _playerPos.y));
  float bend = near * level * _BendStrength * h;
  vec2 away = dist > 1e-4 ? d / dist : vec2(0.0, 1.0);
  wp.xz += away * bend;
  wp.y -= bend * h * 0.35;
  wp.x += sin(u_time * 1.7 + base.x * 0.7 + base.z * 0.3) * 0.03 * h;
  v_worldPos = wp.xyz;
  v_normal = NORMAL_MATRIX * a_normal;
  v_uv = a_uv;
  PASS_INSTANCE_COLOR();
#ifdef FERRO_DISSOLVE
  v_objectPos = a_position;
#endif
  v_height = h;
  ShadowCoordinates(wp.xyz, v_normal);
  gl_Position = u_viewProj * wp;
}
