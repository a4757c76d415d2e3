"""rotate: the library's quarter turns on arrays, held against numpy's."""

import numpy as np
import pytest

import pgorient

SHAPES = [
    ((1, 1), bool),
    ((7, 9), bool),
    ((33, 65), bool),
    ((8, 64), np.uint8),
    ((31, 17), np.uint8),
    ((9, 7, 1), np.uint8),
    ((17, 33, 3), np.uint8),
]


def random_image(shape, dtype):
    values = np.random.default_rng(7).integers(0, 256, shape)
    return (values % 2 == 1) if dtype is bool else values.astype(dtype)


@pytest.mark.parametrize("shape, dtype", SHAPES)
def test_clockwise_turns_are_numpys_turns_the_other_way(shape, dtype):
    image = random_image(shape, dtype)
    kept = image.copy()
    for k in range(-1, 6):
        turned = pgorient.rotate(image, k)
        assert turned.dtype == image.dtype
        np.testing.assert_array_equal(turned, np.rot90(image, -k), err_msg=f"k={k}")
        assert not np.shares_memory(turned, image)
    np.testing.assert_array_equal(image, kept)


@pytest.mark.parametrize("dtype", [bool, np.uint8])
def test_arrays_laid_out_any_way(dtype):
    image = random_image((40, 70, 3) if dtype is np.uint8 else (40, 70), dtype)
    for view in (image[::2, ::-3], np.rot90(image), np.asfortranarray(image)):
        np.testing.assert_array_equal(pgorient.rotate(view, 1), np.rot90(view, -1))


@pytest.mark.parametrize(
    "image, says",
    [
        (np.zeros((4, 5, 4), np.uint8), "rotate turns bool, gray and RGB arrays, not RGBA ones"),
        (np.zeros((4, 5), np.int16), "not int16 of shape (4, 5)."),
        (np.zeros((4, 0), bool), "is empty"),
    ],
)
def test_refused_arrays(image, says):
    with pytest.raises(pgorient.InputError) as raised:
        pgorient.rotate(image, 1)
    assert says in str(raised.value)
