// Iterator: the abstract base of the row factories, a position counter over what a
// derived class counts.
#pragma once

/// A position counter over something that a derived class counts.
class Iterator {
public:
    virtual ~Iterator();
    /// The position has reached the derived class's count.
    virtual bool isDone() = 0;
    virtual void reset();
    virtual void next();

    int position = 0;
};
