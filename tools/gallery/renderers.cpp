/*
 * Defines one scene as markup, opens it and saves a single picture, so that figures, sprites,
 * shapes, lines, a trail and world text can be checked side by side. Variants of the same sprite
 * stand in a row, each with a different attribute, such as level, rim or grey.
 */
#include "driver/gallery.h"
#include "engine/scene/templates.h"

namespace driver {

// One of each way to draw in the world.
GALLERY(renderers) {
    // The two bars at -3 -2 share a position, and order="1" puts the filled one on top. In the
    // last text the angle brackets are written as &lt; so that the attribute stays valid markup
    // while the text itself still receives its tags; &#10; is a line break.
    Templates::Define("Renderers", R"(<Node>
      <Camera size="9.6" background="#4C9A4C"/>
      <Checker sort="Floor" size="10 18" light="#8FD36A" dark="#84C961" corner="0.3"/>
      <Figure sprite="Tower_2" size="2" position="-3.5 6"/>
      <Figure sprite="Tower_2" size="2" position="-1.2 6" level="3"/>
      <Figure sprite="Tower_2" size="2" position="1.2 6" level="5" rim="#FFFFFF"/>
      <Figure sprite="Tower_2" size="2" position="3.5 6" grey="true"/>
      <Figure sprite="Hero_1" size="2" position="-3 3">
        <Shape sort="Ground" radius="1.6" inside="#FFFFFF22" stroke="#FFFFFFAA"/>
      </Figure>
      <Figure sprite="Mon_Slime" size="1.3" position="0 3" with="Animator" start="hit">
        <state name="hit" length="9"><track property="flash" keys="0:0.7"/></state>
      </Figure>
      <Figure sprite="Mon_Cap" size="1.3" position="1.6 3" color="#88BBFF"/>
      <Figure sprite="Mon_Goblin" size="1.3" position="3.2 3" scale="-1 1">
        <WorldText sort="Text" text="1,234" position="0 1.6" size="0.5" color="#FFC93C"/>
      </Figure>
      <Sprite sprite="Mon_Bat" size="1.6" position="-3.5 0" fill="0.7" fillMode="Clockwise"/>
      <Sprite sprite="Mon_Bat" size="1.6" position="-1.5 0" fill="0.5" fillMode="FromBottom"/>
      <Sprite sprite="Mon_Bat" size="3.5 1.5" position="2 0" mode="tiled"/>
      <Shape position="-3 -2" size="2 0.3" corner="0.15" color="#2B2140"/>
      <Shape position="-3 -2" size="1.9 0.2" corner="0.1" color="#FF5D5D" fill="0.6" order="1"/>
      <Shape position="0 -2" size="2 1" corner="0.2" inside="#4DB5FF66" stroke="#2F82D6" strokeWidth="0.08"/>
      <Shape position="3 -2" size="2 1" kind="circle" color="#6B5CA5"/>
      <Line points="-4 -4, -3 -3.4, -2 -4.2, 0 -3.5" width="0.25" endWidth="0.02" color="#FFF3D6"/>
      <Line points="1 -4, 3 -3.4, 4.5 -4" width="0.6" sprite="Mon_Slime"/>
      <Trail position="-4 -5" time="0.4" width="0.3" with="Animator" start="fly">
        <state name="fly"><track property="position" keys="0:0 0, 0.25:4 -0.5, 0.5:8 0"/></state>
      </Trail>
      <WorldText position="0 -7.2" size="0.45"
                 text="Größe Żółć Защита&#10;타워 방어 タワー 防禦塔&#10;मीनार की रक्षा&#10;&lt;color=#FF7F50>30%&lt;/color> &lt;b>bold&lt;/b> &lt;sprite name='Mon_Cap'> x2"/>
    </Node>)");
    // The moment matters: 0.45 seconds falls between the trail's keys at 0.25 and 0.5, so it is
    // caught still moving, near the end of its flight.
    gallery.Run("open Renderers; wait 0.45");
    gallery.Save("renderers");
}

}  // namespace driver
