// Overlay quads in screen pixels, origin lower left.
in vec3 a_position;
in vec3 a_normal;   // x, y: position inside the rectangle from its centre; z: corner radius
in vec2 a_uv;
in vec4 a_color;
in vec4 a_extra;    // x, y: half size of the rectangle; z: 0 an image, 1 text, 2 a plain quad
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half;
out float v_radius;
out float v_text;

uniform vec2 u_screenSize;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_normal.xy;
  v_radius = a_normal.z;
  v_half = a_extra.xy;
  v_text = a_extra.z;
  gl_Position = vec4(a_position.xy / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
