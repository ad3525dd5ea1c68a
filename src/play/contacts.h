#pragma once

#include "board/scene.h"

// The ticks' tests of where the ball and the prizes meet the field, the paddles and each other,
// written once: the ticks act on them, and the reader of events (src/events) tells by them what a
// beat did. Each sum is a float, rounded before it is compared, as the ticks always did.
namespace contacts {

struct Field {
    float left, right, top, bottom;
};

inline Field fieldOf(const Shape& field) {
    return {field.Left, field.Left + field.Width, field.Top, field.Top + field.Height};
}

// The side walls, by the ball's computed Left: a wall only turns the ball, it never moves it back.
inline bool pastRightWall(float ballX, const Shape& ball, const Field& field) {
    return ballX > field.right - ball.Width;
}
inline bool pastLeftWall(float ballX, const Field& field) {
    return ballX < field.left;
}

// A ball whose Top is this far or farther beyond the field's top or bottom edge is lost.
inline constexpr float LossMargin = 50; // twips
inline bool pastLossMargin(const Shape& ball, const Field& field) {
    return ball.Top > field.bottom + LossMargin || ball.Top < field.top - LossMargin;
}

// The top and bottom edges, by the ball's computed Top; they are walls only while a power says so.
inline bool pastBottomEdge(float ballY, const Shape& ball, const Field& field) {
    return ballY + ball.Height > field.bottom;
}
inline bool pastTopEdge(float ballY, const Field& field) {
    return ballY < field.top;
}

// The top paddle returns the ball only when the ball's left edge lies right of its left end.
inline bool touchesTopPaddle(const Shape& ball, const PictureBox& paddle) {
    return ball.Top < paddle.Top + paddle.Height && ball.Top > paddle.Top &&
           ball.Left < paddle.Left + paddle.Width && ball.Left + ball.Width > paddle.Left &&
           ball.Left > paddle.Left;
}
inline bool touchesBottomPaddle(const Shape& ball, const PictureBox& paddle) {
    return ball.Top + ball.Height > paddle.Top && ball.Top + ball.Height < paddle.Top + paddle.Height &&
           ball.Left < paddle.Left + paddle.Width && ball.Left + ball.Width > paddle.Left;
}

// A shown prize is caught while its bottom edge lies inside the bottom paddle's height, over it.
inline bool catches(const PictureBox& paddle, const Image& prize) {
    return prize.Visible && prize.Top + prize.Height > paddle.Top &&
           paddle.Top + paddle.Height > prize.Top + prize.Height && paddle.Left + paddle.Width > prize.Left &&
           prize.Left + prize.Width > paddle.Left;
}
// Once its bottom edge is level with the paddle's or lower, a falling prize can never be caught:
// the paddle moves only sideways.
inline bool fallenPast(const PictureBox& paddle, const Image& prize) {
    return !(paddle.Top + paddle.Height > prize.Top + prize.Height);
}

} // namespace contacts
