/*
 * Each instance runs through kVertex, which places it in the world and hands position, an
 * unnormalised normal, uv, colour and parameters to kFragment, where the base map is read, shaded
 * by uMode and fogged last. The shadow pair draws depth through uLightViewProjection, and
 * LightReach projects with a uniform of the same name to read that depth back, so both programs
 * need the same matrix within a frame. The strings are tied together by hand: outputs of a vertex
 * stage must match the inputs of its fragment stage in name and type, or the program does not
 * link.
 */
#include "engine/render/SceneShaders.h"

namespace engine {

// Attribute locations match GpuResources. An instance's model matrix is affine and comes as its
// three axes and its translation; the normal matrix is its cofactor matrix, which is the inverse
// transpose up to a scale that the fragment stage normalises away (the sign of the determinant
// kept, so mirrored parts light from outside). Merged geometry comes placed in the world: its
// instance is the identity, and smoothness, fogged and receives shadows come with each vertex.
const char* const SceneShaders::kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 iModel0;
layout(location = 4) in vec3 iModel1;
layout(location = 5) in vec3 iModel2;
layout(location = 6) in vec3 iModel3;
layout(location = 7) in vec3 iParams;  // smoothness, fogged (0/1), receives shadows (0/1)
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUvTransform;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vParams;

void main() {
    vec3 world = mat3(iModel0, iModel1, iModel2) * aPosition + iModel3;
    vWorldPosition = world;
    mat3 cofactor = mat3(cross(iModel1, iModel2), cross(iModel2, iModel0), cross(iModel0, iModel1));
    float handedness = dot(iModel0, cross(iModel1, iModel2)) < 0.0 ? -1.0 : 1.0;
    vNormal = cofactor * aNormal * handedness;
    vParams = iParams;
    vUv = aUv * iUvTransform.zw + iUvTransform.xy;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Unlit fragments skip the lighting but still take fog, and neither light nor fog touches alpha. A
// point outside the shadow map counts as lit; inside, the fade is full from 1/12 of the map's
// width inward, so at 0.05 from the border it is 0.6 and full shadow still lets 0.4 through. Faces
// turned from the light skip the lookup, since their diffuse and highlight are zero anyway. For
// text, a first parameter of 0.1 moves the edge from 0.5 to 0.4, and the floor on w keeps
// smoothstep's two edges apart. Fog from 20 to 60 gives 0.25 at distance 30.
const char* const SceneShaders::kFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vParams;

uniform sampler2D uBaseMap;
uniform sampler2DShadow uShadowMap;
uniform int uMode;  // 0 lit, 1 unlit, 2 distance-field text
uniform vec3 uCameraPosition;
uniform vec3 uToLight;  // unit vector toward the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadowsOn;
uniform mat4 uLightViewProjection;
uniform float uShadowStrength;
uniform float uShadowTexel;   // one shadow-map texel in map units
uniform float uNormalOffset;  // world units a lookup moves out along the normal against acne
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end

out vec4 fragColor;

// 1 where the light reaches, 0 in full shadow; 3x3 filtered taps of the hardware comparison
// give soft edges, and the shadow fades out toward the border of the map.
float LightReach(vec3 n) {
    vec4 p = uLightViewProjection * vec4(vWorldPosition + n * uNormalOffset, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
    if (c.z >= 1.0 || c.x <= 0.0 || c.y <= 0.0 || c.x >= 1.0 || c.y >= 1.0) return 1.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(c.xy + vec2(float(x), float(y)) * uShadowTexel, c.z));
    vec2 edge = min(c.xy, 1.0 - c.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, sum / 9.0, fade);
}

void main() {
    vec4 texel = texture(uBaseMap, vec2(vUv.x, 1.0 - vUv.y));
    vec4 base = texel * vColor;
    vec3 color = base.rgb;
    if (uMode == 2) {
        // Text has no smoothness: that slot moves the edge outward for a label's rim.
        float edge = 0.5 - vParams.x;
        float d = texel.r;  // the font atlas keeps the distance in red
        float w = max(fwidth(d) * 0.75, 0.002);
        base = vec4(vColor.rgb, vColor.a * smoothstep(edge - w, edge + w, d));
        color = base.rgb;
    } else if (uMode == 0) {
        vec3 n = normalize(vNormal);
        float facing = dot(n, uToLight);
        float reach = (uShadowsOn == 1 && vParams.z > 0.5 && facing > 0.0) ? LightReach(n) : 1.0;
        float diffuse = max(facing, 0.0) * mix(1.0 - uShadowStrength, 1.0, reach);
        // A touch of sky from above and bounce from below keeps unlit sides from going flat.
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        vec3 toEye = normalize(uCameraPosition - vWorldPosition);
        vec3 halfway = normalize(uToLight + toEye);
        float smoothness = vParams.x;
        float highlight = facing > 0.0 ? pow(max(dot(n, halfway), 0.0), mix(8.0, 96.0, smoothness)) * smoothness * 0.5 * reach : 0.0;
        color = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight;
    }
    if (uFogOn == 1 && vParams.y > 0.5) {
        float distance = length(vWorldPosition - uCameraPosition);
        float f = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Places a vertex with the same sum as kVertex, from the same attribute locations, so one instance
// layout can feed both programs and a shadow falls where its mesh is drawn. A change to the
// placement in one must be made in the other.
const char* const SceneShaders::kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 iModel0;
layout(location = 4) in vec3 iModel1;
layout(location = 5) in vec3 iModel2;
layout(location = 6) in vec3 iModel3;

uniform mat4 uLightViewProjection;

void main() {
    gl_Position = uLightViewProjection * vec4(mat3(iModel0, iModel1, iModel2) * aPosition + iModel3, 1.0);
}
)";

// Depth comes from gl_Position alone, and ShadowMap's framebuffer has no colour buffer to take
// this output. No texture is read, so a mesh with transparent texels casts a solid shadow.
const char* const SceneShaders::kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace engine
