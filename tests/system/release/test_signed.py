def test_test_signed(): pass
